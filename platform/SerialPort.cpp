#include "platform/SerialPort.h"

#include "platform/Clock.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t SpeedFor(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // B0 means hang up in termios and is no real speed, so it can mark an unsupported rate.
    default: return B0;
    }
}

int Millis(double seconds)
{
    // Rounds up, so that a wait does not end just short of its deadline and spin: 0.0052 s gives
    // 6.199, cut to 6 ms.
    return seconds <= 0 ? 0 : static_cast<int>(seconds * 1000.0 + 0.999);
}

}  // namespace

SerialPort::~SerialPort()
{
    Close();
}

QString SerialPort::PathForCom(int number)
{
    if (number < 1)
        return QString();
    // ORVANE_COM3 names the device for number 3; without it the path is /dev/ttyS2, as those
    // devices count from 0.
    const QByteArray env = qgetenv(("ORVANE_COM" + QByteArray::number(number)).constData());
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

bool SerialPort::Open(const QString& path, int baudRate)
{
    if (fd_ >= 0 || path.isEmpty())
        return false;
    const speed_t speed = SpeedFor(baudRate);
    if (speed == B0)
        return false;
    // O_NOCTTY keeps the line from becoming the controlling terminal, and O_NONBLOCK keeps open
    // from waiting for a carrier.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The advisory lock keeps out other users of this program and of lock-aware tools;
    // TIOCEXCL keeps out any other unprivileged opener.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !::isatty(fd)) {
        ::close(fd);
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    // CSIZE is cleared as a whole before CS8 goes in: 8 data bits, no parity, one stop bit, no
    // hardware handshake. CLOCAL ignores the carrier and CREAD turns the receiver on.
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With both at 0 the driver does not wait for input; poll does the waiting.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);  // fails on a pseudo-terminal, which has no modem lines
    // Stored only now, so a failure above leaves the object closed.
    fd_ = fd;
    return true;
}

void SerialPort::Close()
{
    if (fd_ < 0)
        return;
    int lines = TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
    lines = TIOCM_DTR;
    ::ioctl(fd_, TIOCMBIC, &lines);
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    lost_ = false;
}

bool SerialPort::Lost()
{
    if (fd_ >= 0 && !lost_) {
        // poll reports errors and hang-ups even with no events asked for, and the timeout of 0
        // makes this a check without waiting.
        pollfd p{fd_, 0, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            lost_ = true;
    }
    return lost_;
}

void SerialPort::SleepUntilSeconds(double until)
{
    // A signal can end poll early, so the rest is worked out again each round.
    for (;;) {
        const int rest = Millis(until - Clock::MonotonicSeconds());
        if (rest <= 0)
            return;
        ::poll(nullptr, 0, rest);
    }
}

long SerialPort::Write(const char* data, long count)
{
    if (fd_ < 0 || lost_)
        return -1;
    long done = 0;
    // Two seconds for the whole call, not for each piece; when they run out the count so far is
    // returned, which may be 0.
    const double limit = Clock::MonotonicSeconds() + 2.0;
    while (done < count) {
        const ssize_t n = ::write(fd_, data + done, size_t(count - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // EAGAIN only means that the output buffer is full.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            lost_ = true;
            return done > 0 ? done : -1;
        }
        const int wait = Millis(limit - Clock::MonotonicSeconds());
        if (wait <= 0)
            break;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, wait);
    }
    return done;
}

bool SerialPort::WaitReadable(double seconds)
{
    const double until = Clock::MonotonicSeconds() + seconds;
    while (fd_ >= 0 && !lost_) {
        const double left = until - Clock::MonotonicSeconds();
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, Millis(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            lost_ = true;
            break;
        }
        if (p.revents & POLLIN)
            return true;
        if (left <= 0)
            return false;
    }
    SleepUntilSeconds(until);
    return false;
}

long SerialPort::Read(char* buffer, int count)
{
    if (count <= 0)
        return -1;
    const double start = Clock::MonotonicSeconds();
    // 2 ms plus 1 ms for each byte wanted: 12 ms for 10 bytes.
    const double total = start + (2.0 + count) / 1000.0;
    if (fd_ < 0 || lost_) {
        // Nothing can come: the read takes its time, as on a silent line, instead of returning at once
        // into a caller that would call it again and again.
        SleepUntilSeconds(total);
        return -1;
    }
    long got = 0;
    double lastByte = 0;
    while (got < count) {
        const double now = Clock::MonotonicSeconds();
        double until = total;
        // After the first byte a silence of 5 ms ends the read, within the total: of 12 ms, a last
        // byte at 4 ms gives 9, one at 8 ms gives 12 and not 13.
        if (got > 0 && lastByte + 0.005 < until)
            until = lastByte + 0.005;
        const double left = until - now;
        if (left <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, Millis(left));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return got > 0 ? got : -1;
        }
        if (ready == 0)
            continue;  // the loop head decides whether time is up
        // A hang-up can arrive along with the last bytes; those are taken first, and the failure
        // is left to a later poll.
        bool failed = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        if (p.revents & POLLIN) {
            const ssize_t n = ::read(fd_, buffer + got, size_t(count - got));
            if (n > 0) {
                got += n;
                lastByte = Clock::MonotonicSeconds();
                continue;
            }
            // End of file on a terminal, or an error other than "nothing yet": the device has gone.
            if (n == 0 || (errno != EAGAIN && errno != EINTR))
                failed = true;
        }
        if (failed) {
            lost_ = true;
            SleepUntilSeconds(until);
            break;
        }
    }
    // Bytes that came before a loss are still delivered, and the next call gives -1; 0 means that
    // the time passed in silence.
    return got > 0 ? got : (lost_ ? -1 : 0);
}
