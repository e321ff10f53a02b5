/*
 * Plays the control unit on the master side of a pseudo-terminal. A thread in Run hands each byte
 * to OnByte, which echoes characters and gathers them up to a CR; OnLine then logs the line, asks
 * the test's handler and after it Answer, and sends the result through WriteReply. Settings,
 * faults and logs are shared with the test's threads under mutex_, which is released before any
 * write to the terminal or sleep. Stop keeps the terminal open for a later Start, while Unplug
 * closes it.
 */
#include "tools/unitsim/UnitSim.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
const char kCR = '\r';
const char kESC = 27;

void SleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string Pad8(long value)
{
    // The width is a minimum, so the cut keeps the field at eight characters: 42 gives "00000042",
    // 123456789 gives "12345678".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%08ld", value);
    return std::string(buf).substr(0, 8);
}
}  // namespace

UnitSim::UnitSim()
{
    // -1 marks a grade that got no preload, which keeps it apart from a preload of 0.
    preloads_.fill(-1);
}

UnitSim::~UnitSim()
{
    // Both threads are joined before the descriptors they use are closed.
    StopScript();
    Stop();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool UnitSim::Start()
{
    if (running_)
        return true;
    // Skipped after a plain Stop: the same terminal and slave path serve again, and only the pipe
    // and the thread are new.
    if (master_ < 0) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return false;
        const char* name = ::ptsname(master_);
        if (!name)
            return false;
        slavePath_ = name;
        // Our own descriptor on the slave keeps the master free of EIO and POLLHUP while the
        // program closes and reopens the port; the slave is raw before anyone opens it.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0)
            return false;
        // Raw mode turns off the terminal's own echo, line buffering and CR translation, which
        // would mix with the simulated echo. The non-blocking master lets WriteAll notice a full
        // terminal instead of hanging in write.
        termios tio{};
        ::tcgetattr(slave_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // Set before the thread starts, or the loop in Run could end at once.
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void UnitSim::Stop()
{
    if (!running_)
        return;
    // Cleared before the wake byte is written, so that a WriteAll waiting on a full terminal gives
    // up as well and the join can finish.
    running_ = false;
    const char b = 0;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
    if (thread_.joinable())
        thread_.join();
    // Comes after the join, because until then the reader thread could still start a procedure
    // through AfterLine.
    procedures_.Stop();
    ::close(wake_[0]);
    ::close(wake_[1]);
    wake_[0] = wake_[1] = -1;
}

void UnitSim::Unplug()
{
    Stop();
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
    slave_ = master_ = -1;
    slavePath_.clear();
    // Needs no lock, since Stop has joined the reader thread; a half-received line must not run
    // into the first one on the next terminal.
    current_.clear();
}

void UnitSim::Run()
{
    while (running_) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, 200);
        if (ready <= 0)
            continue;
        // Checked before the data, so bytes that are still unread when Stop is called stay in the
        // terminal.
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            unsigned char buf[256];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i)
                OnByte(buf[i]);
        }
    }
}

void UnitSim::WriteAll(const std::string& bytes)
{
    // Writes can come from several threads, such as a test's SendRaw during a reply; the lock
    // keeps the bytes of one call together.
    std::lock_guard lock(writeMutex_);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!running_)
                return;  // stopping: a full terminal that nobody reads would hold us for ever
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 50);
        } else {
            return;
        }
    }
}

bool UnitSim::Applies(const LineFault& f, int position)
{
    // Positions count from 1. A line count of 0 means no fault, and a negative one never runs out,
    // because Consume counts down only positive values.
    return f.lines != 0 && f.position == position;
}

void UnitSim::Consume(LineFault& f)
{
    if (f.lines > 0)
        --f.lines;
}

void UnitSim::OnByte(unsigned char byte)
{
    // Bytes taken by the boot loader skip everything below, so they appear in neither Raw nor
    // Lines.
    if (bootLoader_.Active()) {
        bootLoader_.OnByte(byte);
        return;
    }
    const char c = char(byte);
    if (c == kESC) {
        procedures_.Stop();  // no frame of the procedure follows the echo of its ESC
        cupCount_.Stop();
    }
    std::string echo;
    bool silent;
    {
        std::lock_guard lock(mutex_);
        raw_.push_back(c);
        silent = silent_;
        // Counts characters whose right echo is not sent; SimClock jumps ahead once for each. A CR
        // is never echoed, so it does not count.
        if (c != kCR && silent)
            ++withheld_;
        if (c != kCR && !silent) {
            // The character is not in current_ yet, hence the 1: after "V", the "2" of "V2" is at
            // position 2.
            const int position = int(current_.size()) + 1;
            // Stray bytes go out once, ahead of the next echo, even when that echo itself is
            // dropped.
            echo = stray_;
            stray_.clear();
            if (c == kESC) {
                echo.push_back(c);
            } else if (Applies(dropEcho_, position)) {
                ++withheld_;
            } else if (Applies(wrongEcho_, position)) {
                // A '#' is answered with '$', so the echo differs from whatever was sent.
                echo.push_back(c == '#' ? '$' : '#');
                ++withheld_;
            } else {
                echo.push_back(c);
            }
        }
    }
    if (!echo.empty())
        WriteAll(echo);
    if (c == kESC) {
        // ESC drops the unfinished line and is logged as a line of its own.
        current_.clear();
        OnLine(std::string(1, kESC));
        return;
    }
    if (c != kCR) {
        current_.push_back(c);
        return;
    }
    const std::string line = current_;
    current_.clear();
    {
        // A fault uses up one line at each CR, even if the line was too short to reach its
        // position; a line cut off by ESC uses up none.
        std::lock_guard lock(mutex_);
        Consume(dropEcho_);
        Consume(wrongEcho_);
    }
    OnLine(line);
}

void UnitSim::OnLine(const std::string& line)
{
    std::optional<std::string> reply;
    LineHandler handler;
    bool silent;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        handler = handler_;
        silent = silent_;
    }
    // Waiters wake before the reply is sent, so WaitForLines proves that a line arrived, not that
    // it was answered.
    linesChanged_.notify_all();
    // Called without the lock, so the handler may use the simulator's setters. When it returns a
    // reply, Answer is skipped along with its changes to the state.
    if (handler)
        reply = handler(line);
    if (!reply)
        reply = Answer(line);
    // A silent unit still logs the line and carries out its command; only the reply is held back.
    if (reply && !silent)
        WriteReply(*reply + kCR);
    if (!silent)
        procedures_.AfterLine(line);
}

void UnitSim::WriteReply(const std::string& reply)
{
    int delay, lateMs = 0, splitPause = 0;
    bool late, split;
    size_t splitAt = 0;
    {
        // The late CR and the split are cleared as they are read, so each affects one reply; the
        // delay stays until it is set again.
        std::lock_guard lock(mutex_);
        delay = replyDelayMs_;
        late = lateCrNext_;
        lateMs = lateCrMs_;
        lateCrNext_ = false;
        split = splitNext_;
        splitAt = splitAt_;
        splitPause = splitPauseMs_;
        splitNext_ = false;
    }
    SleepMs(delay);
    std::string body = reply;
    if (late) {
        body.pop_back();  // the CR comes later, or never
    }
    // A split at or past the end sends the body whole. A 14-character status line splits at 14
    // just before its CR, but not if the CR is late, as it is then already removed.
    if (split && splitAt < body.size()) {
        WriteAll(body.substr(0, splitAt));
        SleepMs(splitPause);
        WriteAll(body.substr(splitAt));
    } else {
        WriteAll(body);
    }
    if (late && lateMs >= 0) {
        SleepMs(lateMs);
        WriteAll(std::string(1, kCR));
    }
}

std::optional<std::string> UnitSim::Answer(const std::string& line)
{
    // The helpers come first, and a line that one of them answers never reaches the commands
    // below.
    if (std::optional<std::string> reply = procedures_.Reply(line))
        return reply;
    if (std::optional<std::string> reply = cupCount_.Reply(line))
        return reply;
    if (std::optional<std::string> reply = tareTable_.Reply(line))
        return reply;
    std::lock_guard lock(mutex_);
    if (line == "A")
        return StatusLineLocked();
    if (line == ">0")
        return version_;
    if (line == ">1")
        return type_;
    if (line == "-2")
        return std::string("ROT") + char('0' + rotation_);
    if (line == "-1" || line == "-0") {
        rotation_ = line[1] - '0';
        return std::string("ROT") + char('0' + rotation_);
    }
    if (line.rfind("-3", 0) == 0) {
        tareDelay_ = line.substr(2);
        return std::nullopt;
    }
    if (line == "-41" || line == "-40") {
        magnetType_ = line[2] - '0';
        return std::nullopt;
    }
    if (line == "V2" || line == "v2") {
        // Fifteen totals of eight digits make a reply of 120 characters.
        std::string out;
        for (long t : totals_)
            out += Pad8(t);
        return out;
    }
    if (line == "V1" || line == "v1") {
        totals_.fill(0);
        return std::nullopt;
    }
    // "V8C0300001200" sets grade 3 to 1200, in totals_[2] and preloads_[3]. Grades 13 to 15 change
    // only the totals, as preloads_ ends at 12.
    if (line.size() == 13 && line.rfind("V8C", 0) == 0) {
        const int grade = std::atoi(line.substr(3, 2).c_str());
        const long value = std::atol(line.substr(5, 8).c_str());
        if (grade >= 1 && grade <= 15)
            totals_[size_t(grade - 1)] = value;
        if (grade >= 1 && grade <= 12)
            preloads_[size_t(grade)] = value;
        return std::nullopt;
    }
    if (line.size() >= 3 && line[0] == 'F') {
        // Resets the exits too, so the "G" lines of a program must follow its "F" line.
        program_ = Program{};
        const std::string header = line.substr(1);
        program_.number = std::atoi(header.substr(0, 2).c_str());
        // Two digits of number and sixteen bounds of four make 66; any other length is read as
        // three-digit bounds. "F07080090" gives program 7 with bounds 80 and 90.
        const size_t width = header.size() == 66 ? 4 : 3;
        for (size_t at = 2; at + width <= header.size() && program_.bounds.size() < 16; at += width)
            program_.bounds.push_back(std::atol(header.substr(at, width).c_str()));
        machine_.program = program_.number;
        return std::nullopt;
    }
    if (line.size() >= 3 && line[0] == 'G') {
        const int grade = std::atoi(line.substr(1, 2).c_str());
        if (grade < 1 || grade > 15)
            return std::nullopt;
        const std::string payload = line.substr(1);
        // The payload still begins with the grade, so slot s sits at offset 2 * s: "G0305" gives
        // grade 3 exit 5 in slot 1.
        for (size_t s = 1; s <= 16 && 2 * s + 2 <= payload.size(); ++s)
            program_.exits[size_t(grade)][s] = std::atoi(payload.substr(2 * s, 2).c_str());
        return std::nullopt;
    }
    if (!line.empty() && line[0] == '(') {
        kappa_ = line.substr(1);
        return std::nullopt;
    }
    if (!line.empty() && line[0] == 'C') {
        config_ = line.substr(1);
        return std::nullopt;
    }
    return std::nullopt;
}

UnitSim::Program UnitSim::ReceivedProgram() const
{
    std::lock_guard l(mutex_);
    return program_;
}
std::array<long, 13> UnitSim::Preloads() const
{
    std::lock_guard l(mutex_);
    return preloads_;
}

void UnitSim::SetStatusLine(const std::string& line)
{
    std::lock_guard l(mutex_);
    fixedStatus_ = line;
}
std::string UnitSim::StatusLine() const
{
    std::lock_guard l(mutex_);
    return StatusLineLocked();
}

std::string UnitSim::StatusLineLocked() const
{
    // A fixed line hides the machine's values, including later SetState or SetSpeed calls, until
    // SetMachine removes it.
    if (fixedStatus_)
        return *fixedStatus_;
    const Machine& m = machine_;
    char buf[64];
    // The remainders keep each field at its width. State 4, program 7, speed 95, flag 0, cup 321
    // and 12 bad cups give "40709503210012".
    std::snprintf(buf, sizeof buf, "%1d%02d%03d%1d%03d%04d", m.state % 10, m.program % 100, m.speed % 1000, m.flag % 10,
                  m.cup % 1000, m.badCups % 10000);
    std::string line = buf;
    if (m.hasFc) {
        for (int v : m.fc) {
            std::snprintf(buf, sizeof buf, "%03d", v % 1000);
            line += buf;
        }
    }
    return line;
}

void UnitSim::SetMachine(const Machine& machine)
{
    std::lock_guard l(mutex_);
    machine_ = machine;
    fixedStatus_.reset();
}
void UnitSim::SetState(int state)
{
    std::lock_guard l(mutex_);
    machine_.state = state;
}
void UnitSim::SetProgram(int program)
{
    std::lock_guard l(mutex_);
    machine_.program = program;
}
void UnitSim::SetSpeed(int speed)
{
    std::lock_guard l(mutex_);
    machine_.speed = speed;
}
void UnitSim::SetCup(int cup)
{
    std::lock_guard l(mutex_);
    machine_.cup = cup;
}

void UnitSim::SetFc(const std::array<int, 5>& fc)
{
    std::lock_guard l(mutex_);
    machine_.fc = fc;
    machine_.hasFc = true;
}

void UnitSim::AddTotals(const std::array<long, 15>& increments)
{
    std::lock_guard l(mutex_);
    for (size_t g = 0; g < totals_.size(); ++g)
        totals_[g] += increments[g];
}

void UnitSim::RunScript(const std::vector<Step>& steps, bool loop)
{
    // The old thread must be joined before the flag is cleared, or it would run on; assigning to a
    // thread that is still joinable would end the process.
    StopScript();
    scriptStop_ = false;
    if (!steps.empty())
        SetState(steps.front().state);  // in force when this returns, not once the thread has run
    script_ = std::thread([this, steps, loop] {
        do {
            for (const Step& step : steps) {
                SetState(step.state);
                // Time passes in ticks of 100 ms, rounded up: 250 ms gives three ticks, and 0 ms
                // sets the state without any.
                for (int t = 0; t < step.millis && !scriptStop_; t += 100) {
                    SleepMs(100);
                    AddTotals(step.perTick);
                    // Taken only after AddTotals has returned, since that locks the same mutex.
                    std::lock_guard l(mutex_);
                    if (step.state == 4)
                        machine_.cup = (machine_.cup + 1) % 1000;
                }
                if (scriptStop_)
                    return;
            }
        } while (loop && !scriptStop_);
    });
}

void UnitSim::StopScript()
{
    // The script looks at the flag between ticks, so the join can take about 100 ms.
    scriptStop_ = true;
    if (script_.joinable())
        script_.join();
}

std::vector<UnitSim::Step> UnitSim::DemoLot()
{
    // The eight grades of the demo folder's program grow; the others stay empty.
    std::array<long, 15> grow{};
    // Gives 3, 10, 6, 13, 9, 5, 12 and 8 per tick; over the 600 ticks of state 4 the first grade
    // gains 1800.
    for (size_t g = 0; g < 8; ++g)
        grow[g] = long(3 + (g * 7) % 11);
    return {{0, 5000, {}}, {1, 5000, {}}, {4, 60000, grow}, {5, 10000, {}}};
}
void UnitSim::SetVersion(const std::string& text)
{
    std::lock_guard l(mutex_);
    version_ = text;
}
void UnitSim::SetType(const std::string& text)
{
    std::lock_guard l(mutex_);
    type_ = text;
}
void UnitSim::SetRotation(int direction)
{
    std::lock_guard l(mutex_);
    rotation_ = direction ? 1 : 0;
}
int UnitSim::RotationSetting() const
{
    std::lock_guard l(mutex_);
    return rotation_;
}
void UnitSim::SetTotals(const std::array<long, 15>& totals)
{
    std::lock_guard l(mutex_);
    totals_ = totals;
}
std::array<long, 15> UnitSim::Totals() const
{
    std::lock_guard l(mutex_);
    return totals_;
}
std::string UnitSim::TareDelayFields() const
{
    std::lock_guard l(mutex_);
    return tareDelay_;
}
std::string UnitSim::KappaData() const
{
    std::lock_guard l(mutex_);
    return kappa_;
}
std::string UnitSim::ConfigString() const
{
    std::lock_guard l(mutex_);
    return config_;
}
int UnitSim::MagnetType() const
{
    std::lock_guard l(mutex_);
    return magnetType_;
}

void UnitSim::SetSilent(bool silent)
{
    std::lock_guard l(mutex_);
    silent_ = silent;
}
void UnitSim::DropEchoAt(int position, int lines)
{
    std::lock_guard l(mutex_);
    dropEcho_ = {position, lines};
}
void UnitSim::WrongEchoAt(int position, int lines)
{
    std::lock_guard l(mutex_);
    wrongEcho_ = {position, lines};
}
void UnitSim::StrayBeforeEcho(const std::string& bytes)
{
    std::lock_guard l(mutex_);
    stray_ = bytes;
}

void UnitSim::SplitNextReply(size_t at, int pauseMs)
{
    std::lock_guard l(mutex_);
    splitNext_ = true;
    splitAt_ = at;
    splitPauseMs_ = pauseMs;
}

void UnitSim::LateReplyCR(int delayMs)
{
    std::lock_guard l(mutex_);
    lateCrNext_ = true;
    lateCrMs_ = delayMs;
}

void UnitSim::SetReplyDelay(int delayMs)
{
    std::lock_guard l(mutex_);
    replyDelayMs_ = delayMs;
}
void UnitSim::SendRaw(const std::string& bytes)
{
    // Goes straight to the terminal, so silence, reply delay and the other faults do not touch it.
    WriteAll(bytes);
}

std::vector<std::string> UnitSim::Lines() const
{
    std::lock_guard l(mutex_);
    return lines_;
}
std::string UnitSim::Raw() const
{
    std::lock_guard l(mutex_);
    return raw_;
}

void UnitSim::ClearLog()
{
    std::lock_guard l(mutex_);
    // WaitForLines counts from here on, but a line still being received is kept and is logged
    // whole at its CR.
    lines_.clear();
    raw_.clear();
}

bool UnitSim::WaitForLines(size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The wait releases mutex_ so that the reader thread can log lines. It returns at once if the
    // count is already reached, and false when the time runs out.
    return linesChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return lines_.size() >= count; });
}

void UnitSim::SetLineHandler(LineHandler handler)
{
    std::lock_guard l(mutex_);
    // OnLine works on its own copy, so a call already under way finishes with the old handler.
    handler_ = std::move(handler);
}
