/*
 * Sends one ICMP echo request at a time to an IPv4 address and reports the outcome by signal,
 * without blocking. Send builds the packet and starts the timer; the socket notifier or the timer
 * then leads through ReadReplies and Match to Finish. waiting_ is true while an outcome is still
 * owed, and sequence_ tells the current request from earlier ones. The thread's event loop must
 * run for any outcome to arrive.
 */
#include "platform/Ping.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr unsigned char kEchoReply = 0;
constexpr unsigned char kUnreachable = 3;
constexpr unsigned char kEchoRequest = 8;
constexpr unsigned char kTimeExceeded = 11;
constexpr int kHeaderBytes = 8;

// The Internet checksum: big-endian 16-bit words are added, the carries folded back in and the
// result inverted. An odd last byte counts as the high half of a word. Folding is a loop because
// it can carry again: 0x1ffff gives 0x10000, then 1.
quint16 Checksum(const unsigned char* data, size_t size)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    if (size % 2)
        sum += quint32(data[size - 1]) << 8;
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return quint16(~sum);
}

// Reads a big-endian field byte by byte, so neither the host's byte order nor the alignment
// matters.
quint16 Field16(const unsigned char* p)
{
    return quint16(p[0] << 8 | p[1]);
}

// Every object its own identifier, so that two of them in one process do not take each other's replies.
quint16 NextIdent()
{
    static std::atomic<unsigned> counter{0};
    return quint16((unsigned(::getpid()) * 131u + counter.fetch_add(1)) & 0xffff);
}

QString SystemError(const char* what, int err)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(err)));
}

}  // namespace

Ping::Ping(QObject* parent) : QObject(parent), ident_(NextIdent())
{
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        // A reply already in the socket counts, however late the event loop came to it.
        ReadReplies();
        // ReadReplies may just have settled the request, which then must not be reported as timed
        // out too.
        if (waiting_)
            Finish(TimedOut);
    });
}

Ping::~Ping()
{
    CloseSocket();
}

void Ping::SetSocketKind(SocketKind kind)
{
    // OpenSocket keeps a socket that is already open, so a change of kind has to close it for the
    // next Send to use the new one.
    if (kind != allowed_)
        CloseSocket();
    allowed_ = kind;
}

// Tries the datagram socket first, as it can work without the privilege a raw one needs. The
// socket is kept for later requests; when no permitted kind opens, openError_ holds the reason for
// each one tried.
bool Ping::OpenSocket()
{
    if (fd_ >= 0)
        return true;
    QStringList errors;
    const struct {
        SocketKind kind;
        int type;
        const char* name;
    } tries[] = {{SocketKind::Datagram, SOCK_DGRAM, "socket ICMP datagram"},
                 {SocketKind::Raw, SOCK_RAW, "socket ICMP raw"}};
    for (const auto& t : tries) {
        if (allowed_ != SocketKind::Any && allowed_ != t.kind)
            continue;
        const int fd = ::socket(AF_INET, t.type | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd < 0) {
            errors << SystemError(t.name, errno);
            continue;
        }
        const int ttl = kTtl;
        ::setsockopt(fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
        // No "don't fragment" flag.
        const int pmtu = IP_PMTUDISC_DONT;
        ::setsockopt(fd, IPPROTO_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu);
        fd_ = fd;
        // Match needs this to know whether packets start with an IP header.
        openKind_ = t.kind;
        openError_.clear();
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Ping::ReadReplies);
        return true;
    }
    openError_ = errors.join(QStringLiteral("; "));
    return false;
}

void Ping::CloseSocket()
{
    // The notifier goes before the descriptor is closed; otherwise it would watch a closed number,
    // or one reused by another file.
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    openKind_ = SocketKind::Any;
}

// A request still in flight is given up without an EchoReply of its own.
void Ping::Send()
{
    timer_->stop();
    waiting_ = false;
    ++sequence_;
    emit EchoRequest();

    const quint16 sequence = sequence_;
    // Failures go through the event queue, so EchoReply never arrives inside the call to Send. The
    // captured sequence drops a queued failure when another Send has come in between.
    auto failLater = [this, sequence](int status) {
        waiting_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, sequence, status] {
                if (waiting_ && sequence == sequence_)
                    Finish(status);
            },
            Qt::QueuedConnection);
    };

    in_addr addr{};
    // Accepts dotted-decimal addresses only; a host name is not resolved and ends as BadAddress.
    if (::inet_pton(AF_INET, target_.trimmed().toLatin1().constData(), &addr) != 1) {
        failLater(BadAddress);
        return;
    }
    // Stays in network byte order, as Match compares it with bytes copied straight from the IP
    // header.
    targetAddr_ = addr.s_addr;
    if (!OpenSocket()) {
        failLater(NoSocket);
        return;
    }

    unsigned char packet[kHeaderBytes + kDataBytes] = {};
    packet[0] = kEchoRequest;
    packet[4] = quint8(ident_ >> 8);
    packet[5] = quint8(ident_);
    packet[6] = quint8(sequence_ >> 8);
    packet[7] = quint8(sequence_);
    for (int i = 0; i < kDataBytes; ++i)
        packet[kHeaderBytes + i] = quint8(i);
    // The sum is taken while its own field is still zero, so every other byte must be in place
    // before this.
    const quint16 sum = Checksum(packet, sizeof packet);
    packet[2] = quint8(sum >> 8);
    packet[3] = quint8(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = addr;
    if (::sendto(fd_, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0) {
        failLater(SendFailed);
        return;
    }
    waiting_ = true;
    timer_->start(kDefaultTimeoutMs);
}

// Returns the status a packet gives the current request, or -1 for a packet that does not concern
// it.
int Ping::Match(const unsigned char* data, qsizetype size) const
{
    const unsigned char* icmp = data;
    qsizetype left = size;
    if (openKind_ == SocketKind::Raw) {
        // The raw socket hands the IP header too, and every ICMP packet of the host.
        if (left < 20)
            return -1;
        // The low four bits count 32-bit words: a first byte of 0x45 gives 5 * 4 = 20 bytes.
        // Options make the header longer, hence the second length check.
        const int ipHeader = (data[0] & 0x0f) * 4;
        quint32 source;
        std::memcpy(&source, data + 12, 4);
        if (left < ipHeader + kHeaderBytes)
            return -1;
        icmp += ipHeader;
        left -= ipHeader;
        if (icmp[0] == kEchoReply)
            return source == targetAddr_ && Field16(icmp + 4) == ident_ && Field16(icmp + 6) == sequence_ ? Success
                                                                                                          : -1;
        if (icmp[0] == kUnreachable || icmp[0] == kTimeExceeded) {
            // The error quotes our request: its IP header, then its ICMP header.
            const unsigned char* quoted = icmp + kHeaderBytes;
            const qsizetype quotedLeft = left - kHeaderBytes;
            if (quotedLeft < 20)
                return -1;
            const int quotedHeader = (quoted[0] & 0x0f) * 4;
            if (quotedLeft < quotedHeader + kHeaderBytes)
                return -1;
            const unsigned char* request = quoted + quotedHeader;
            // The sender is not compared, since such an error may come from a router on the way;
            // the quoted request alone shows that it is ours.
            return request[0] == kEchoRequest && Field16(request + 4) == ident_ && Field16(request + 6) == sequence_
                       ? Unreachable
                       : -1;
        }
        return -1;
    }
    // The datagram socket hands only the replies to its own identifier, which the kernel sets.
    if (left < kHeaderBytes || icmp[0] != kEchoReply)
        return -1;
    // A late reply to an earlier request carries an older sequence and is ignored.
    return Field16(icmp + 6) == sequence_ ? Success : -1;
}

void Ping::ReadReplies()
{
    if (fd_ < 0)
        return;
    unsigned char buffer[1500];
    // Reads until the socket is empty, as several packets may wait behind one notification.
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // An empty socket is the normal end of the loop; another receive error settles the
            // pending request as Unreachable.
            if (errno != EAGAIN && errno != EWOULDBLOCK && waiting_)
                Finish(Unreachable);
            return;
        }
        // Packets are read and dropped even with no request pending, because the notifier would
        // keep firing while they stay in the socket.
        if (!waiting_)
            continue;
        const int status = Match(buffer, n);
        if (status >= 0)
            Finish(status);
    }
}

void Ping::Finish(int status)
{
    // The timer and waiting_ are settled before the signal, so a slot may call Send at once
    // without its new request being cancelled here.
    timer_->stop();
    waiting_ = false;
    emit EchoReply(status);
}
