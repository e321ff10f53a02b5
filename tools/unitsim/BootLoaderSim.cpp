/*
 * Plays the loader's side of a serial dialogue. OnByte paces and echoes the characters and
 * collects them up to the CR; OnLine then stores, answers or leaves the loader, and Send passes
 * the bytes to the writer. The mutex guards the settings, the faults and the log, which tests use
 * from other threads; the line buffer and the two time points are used without it and belong to
 * the thread that calls OnByte. Send and StoreLine take the mutex themselves, so it must not be
 * held when they are called.
 */
#include "tools/unitsim/BootLoaderSim.h"

#include <thread>

namespace {
const char kCR = '\r';

// Capitals only: 'B' gives 11, while 'b' gives -1 and makes the field that holds it invalid.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of count hexadecimal digits from at; -1 when one is not a digit.
long HexField(const std::string& text, size_t at, size_t count)
{
    long value = 0;
    for (size_t i = 0; i < count; ++i) {
        // A position past the end counts as a bad digit, so a short line yields -1 and is never
        // read out of bounds.
        const int d = at + i < text.size() ? HexValue(text[at + i]) : -1;
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}
}  // namespace

BootLoaderSim::BootLoaderSim(Writer writer) : writer_(std::move(writer))
{
}

void BootLoaderSim::Enter()
{
    std::lock_guard lock(mutex_);
    // Forgets the last run address, so that WaitForRun waits for the next "R" line. The log, the
    // line count and the fault settings carry over.
    runAddress_.reset();
    silent_ = false;
    active_ = true;
}

void BootLoaderSim::SetVersion(const std::string& text)
{
    std::lock_guard l(mutex_);
    version_ = text;
}
void BootLoaderSim::SetBytesPerSecond(int rate)
{
    std::lock_guard l(mutex_);
    rate_ = rate;
}

void BootLoaderSim::StopAnsweringAfter(int lines)
{
    std::lock_guard l(mutex_);
    silentAfter_ = lines;
    silent_ = false;
}

void BootLoaderSim::IgnoreQuery(bool ignore)
{
    std::lock_guard l(mutex_);
    ignoreQuery_ = ignore;
}

void BootLoaderSim::SetBadAck(const std::string& ack, int fromLine)
{
    std::lock_guard l(mutex_);
    badAck_ = ack;
    badAckFrom_ = fromLine;
}

void BootLoaderSim::OnByte(unsigned char byte)
{
    const char c = char(byte);
    int rate;
    bool silent;
    {
        std::lock_guard lock(mutex_);
        rate = rate_;
        silent = silent_;
        ++receivedBytes_;
    }
    if (rate > 0) {
        // A byte that was already waiting when the one before it was done follows it on the line at
        // once; a byte that came later starts a new stretch of the line when it came. Sleeping past a
        // byte's time does not delay the bytes after it.
        const auto perByte = std::chrono::nanoseconds(1000000000L / rate);
        const auto now = Clock::now();
        const bool waiting = now - returned_ < std::chrono::microseconds(100);
        // At 1000 bytes per second a byte takes 1 ms: ten waiting bytes are done 10 ms after the
        // first came, even when single sleeps overrun, because each due time builds on the one
        // before.
        due_ = (waiting || due_ > now ? due_ : now) + perByte;
        std::this_thread::sleep_until(due_);
    }
    if (c != kCR) {
        current_.push_back(c);
        if (!silent)
            Send(std::string(1, c), false);
    } else {
        const std::string line = current_;
        current_.clear();
        OnLine(line);
    }
    // Stamped after the echo or answer has gone out, so the time spent writing does not look like
    // a pause on the line.
    returned_ = Clock::now();
}

void BootLoaderSim::Send(const std::string& bytes, bool answer)
{
    int rate;
    {
        std::lock_guard lock(mutex_);
        rate = rate_;
        if (answer)
            answerBytes_ += long(bytes.size());
    }
    // An echo is not delayed, since it travels while the program's own byte does. An answer adds
    // its length: the default version line with CR is 13 bytes, 13 ms at 1000 bytes per second.
    if (answer && rate > 0) {
        // The answer follows the line's last byte and takes its own time on the line.
        const auto perByte = std::chrono::nanoseconds(1000000000L / rate);
        due_ += perByte * long(bytes.size());
        std::this_thread::sleep_until(due_);
    }
    writer_(bytes);
}

bool BootLoaderSim::StoreLine(const std::string& line)
{
    // "W" + address (6) + word count (2) + words (4 each)
    const long address = HexField(line, 1, 6);
    const long words = HexField(line, 7, 2);
    // "W00100002A1B2C3D4" has 9 + 2 * 4 = 17 characters and puts A1, B2, C3 and D4 at 0x1000 to
    // 0x1003. The signs are tested first, so a failed count never reaches the size sum.
    if (address < 0 || words < 0 || line.size() != 9 + size_t(words) * 4)
        return false;
    // The bytes are gathered before memory is touched, so a line with a bad digit stores nothing.
    std::vector<std::uint8_t> bytes;
    for (long i = 0; i < words * 2; ++i) {
        const long b = HexField(line, 9 + size_t(i) * 2, 2);
        if (b < 0)
            return false;
        bytes.push_back(std::uint8_t(b));
    }
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < bytes.size(); ++i)
        memory_[std::uint32_t(address) + std::uint32_t(i)] = bytes[i];
    return true;
}

void BootLoaderSim::OnLine(const std::string& line)
{
    bool silent;
    std::string ack = std::string(1, kCR);
    {
        std::lock_guard lock(mutex_);
        // Logged before the silence is looked at: a silent loader still records its lines, but
        // neither stores nor counts them.
        lines_.push_back(line);
        silent = silent_;
    }
    changed_.notify_all();
    if (silent)
        return;
    if (line == "Q") {
        std::string version;
        bool ignore;
        {
            std::lock_guard lock(mutex_);
            version = version_;
            ignore = ignoreQuery_;
        }
        if (!ignore)
            Send(version + kCR, true);
        return;
    }
    if (!line.empty() && line[0] == 'W') {
        const bool stored = StoreLine(line);
        {
            std::lock_guard lock(mutex_);
            ++programLines_;
            if (!badAck_.empty() && badAckFrom_ > 0 && programLines_ >= badAckFrom_)
                ack = badAck_ + kCR;
            else if (!stored)
                ack = std::string("?") + kCR;
            // With a limit of 3, the fourth "W" line is still echoed, stored and counted, but its
            // acknowledgement is withheld and the silence lasts from there.
            if (silentAfter_ >= 0 && programLines_ > silentAfter_)
                silent_ = true;
            silent = silent_;
        }
        changed_.notify_all();
        if (!silent)
            Send(ack, true);
        return;
    }
    if (line.size() == 7 && line[0] == 'R' && HexField(line, 1, 6) >= 0) {
        {
            std::lock_guard lock(mutex_);
            runAddress_ = std::uint32_t(HexField(line, 1, 6));
        }
        Send(std::string(1, kCR), true);
        // Cleared after the CR has gone out, so the loader stays active until its last answer is
        // sent.
        active_ = false;
        changed_.notify_all();
        return;
    }
    Send("$>", true);
}

std::map<std::uint32_t, std::uint8_t> BootLoaderSim::Memory() const
{
    std::lock_guard l(mutex_);
    return memory_;
}
std::vector<std::string> BootLoaderSim::Lines() const
{
    std::lock_guard l(mutex_);
    return lines_;
}
int BootLoaderSim::ProgramLines() const
{
    std::lock_guard l(mutex_);
    return programLines_;
}
std::optional<std::uint32_t> BootLoaderSim::RunAddress() const
{
    std::lock_guard l(mutex_);
    return runAddress_;
}
long BootLoaderSim::AnswerBytes() const
{
    std::lock_guard l(mutex_);
    return answerBytes_;
}
long BootLoaderSim::ReceivedBytes() const
{
    std::lock_guard l(mutex_);
    return receivedBytes_;
}

// Settings, faults and the run address stay. The line count restarts at 0, so the limits of
// StopAnsweringAfter and SetBadAck count from the next "W" line.
void BootLoaderSim::ClearLog()
{
    std::lock_guard l(mutex_);
    memory_.clear();
    lines_.clear();
    programLines_ = 0;
    answerBytes_ = 0;
    receivedBytes_ = 0;
}

bool BootLoaderSim::WaitForRun(int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so a run that came before the call returns true at
    // once; a timeout returns false.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return runAddress_.has_value(); });
}

bool BootLoaderSim::WaitForProgramLines(int count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return programLines_ >= count; });
}
