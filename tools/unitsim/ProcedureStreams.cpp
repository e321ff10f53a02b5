/*
 * Answers the lines that start a procedure or ask for the cells, and runs the started procedure on
 * a thread of its own. Reply gives the answer and AfterLine starts the thread; Run keeps the time,
 * and EmitOne, which EmitFrames also calls, builds and writes the frames. One mutex guards
 * settings, pending faults and the running procedure, a second one holds a whole emission
 * together. Where both are needed the emission mutex is taken first, and the writer is called
 * without the settings mutex.
 */
#include "tools/unitsim/ProcedureStreams.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
const char kCR = '\r';

std::string Digits(int value, int width)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    std::string s = buf;
    return s.substr(s.size() - size_t(width));  // the low digits of a wider value
}

// True also when nothing is left to check, which is why StartLetter tests the length as well.
bool DigitsFrom(const std::string& line, size_t from)
{
    for (size_t i = from; i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9')
            return false;
    return true;
}

// The procedure a line starts: its letter, or 0. The trace takes a line digit and a threshold of at
// least three digits; the empty-cup limit and the sample weight are digits.
char StartLetter(const std::string& line)
{
    if (line.empty())
        return 0;
    const char c = line[0];
    if (c == 'O' && line.size() >= 5 && DigitsFrom(line, 1))
        return c;
    if ((c == 'N' || c == 'P') && line.size() >= 2 && DigitsFrom(line, 1))
        return c;
    if ((c == 'S' || c == 'T') && line.size() == 1)
        return c;
    return 0;
}
}  // namespace

ProcedureStreams::ProcedureStreams(Writer write) : write_(std::move(write))
{
}

ProcedureStreams::~ProcedureStreams()
{
    Stop();
}

void ProcedureStreams::SetRate(double framesPerSecond)
{
    std::lock_guard l(mutex_);
    // A negative rate becomes 0, which Run takes as no timed frames.
    rate_ = std::max(0.0, framesPerSecond);
}
void ProcedureStreams::SetCups(int cups)
{
    std::lock_guard l(mutex_);
    // Never below 1, because BuildFrame divides by the number of cups.
    cups_ = std::max(1, cups);
}
void ProcedureStreams::SetCells(const std::array<int, 6>& values)
{
    std::lock_guard l(mutex_);
    cells_ = values;
}
void ProcedureStreams::SetCellTares(const std::array<int, 6>& tares)
{
    std::lock_guard l(mutex_);
    tares_ = tares;
}
void ProcedureStreams::BurstNextFrames(int count)
{
    std::lock_guard l(mutex_);
    burst_ = count;
}
void ProcedureStreams::LineBeforeNextFrame(const std::string& text)
{
    std::lock_guard l(mutex_);
    lineBefore_ = text + kCR;
}
void ProcedureStreams::WrongLengthCellReply(int length)
{
    std::lock_guard l(mutex_);
    wrongCellLength_ = length;
}

void ProcedureStreams::SplitNextFrame(size_t at, int pauseMs)
{
    std::lock_guard l(mutex_);
    splitNext_ = true;
    splitAt_ = at;
    splitPauseMs_ = pauseMs;
}

char ProcedureStreams::Running() const
{
    std::lock_guard l(mutex_);
    return running_;
}
std::string ProcedureStreams::Argument() const
{
    std::lock_guard l(mutex_);
    return argument_;
}
int ProcedureStreams::FramesSent() const
{
    std::lock_guard l(mutex_);
    return sent_;
}

// Uses the same builder as the emission, so the result equals the sent frame as long as the number
// of cups has not changed in between.
std::string ProcedureStreams::Frame(char letter, const std::string& argument, int index) const
{
    std::lock_guard l(mutex_);
    return BuildFrame(letter, argument, index, cups_);
}

std::string ProcedureStreams::BuildFrame(char letter, const std::string& argument, int index, int cups)
{
    const int line = (index > 0 ? (index - 1) % 6 : 0) + 1;
    const int cup = (index > 0 ? (index - 1) % cups : 0) + 1;
    std::string f(1, letter);
    switch (letter) {
    case 'O': {
        // One cup's passage: a bell over a base that moves with the frame.
        std::array<int, 101> samples{};
        // Frame 7 has base 100 + 91 % 50 = 141, so its samples rise from 141 to 941 at the middle
        // one and fall back.
        const int base = 100 + (index * 13) % 50;
        const double pi = std::acos(-1.0);
        for (int k = 0; k < 101; ++k)
            samples[size_t(k)] = base + int(std::lround(800 * std::sin(pi * k / 100.0)));
        const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
        f += Digits(cup, 4) + Digits(*lo, 4) + Digits(*hi, 4);
        for (int s : samples)
            f += Digits(s, 4);
        break;
    }
    case 'N':
        f += Digits(line, 1) + Digits(cup, 4);
        f += (index % 3 == 0 ? '-' : '+') + Digits((index * 7) % 100, 3);
        break;
    case 'P': {
        // Six frames make one pass over the lines: frames 1 to 6 carry pass 1, frames 7 to 12 pass
        // 2.
        const int passes = (index - 1) / 6 + 1;
        // The weight swings by up to 5 around the one given at the start; frame 7 of "P1000" has
        // 1000 + 21 % 11 - 5 = 1005. The clamp keeps it within four digits.
        const int weight = std::clamp(std::atoi(argument.c_str()) + (index * 3) % 11 - 5, 0, 9999);
        f += Digits(line, 1) + Digits(passes, 4) + Digits(1000 + line * 37 + passes % 50, 4) + Digits(weight, 4);
        break;
    }
    case 'S':
        f += Digits(line, 1) + Digits(cup, 4) + Digits(40 + (index * 5) % 30, 4) + Digits(300 + (index * 11) % 200, 4);
        break;
    case 'T':
        f += Digits(index % 1000, 3) + Digits((index * 37) % 10000, 4);
        for (int e = 1; e <= 5; ++e)
            f += Digits((index + e) % 10, 4);
        break;
    default: break;
    }
    return f;
}

// The caller holds the settings mutex, since the pending length is read and used up here. A length
// of 28 adds four zeros to the 24 digits; a shorter one cuts them.
std::string ProcedureStreams::CellReply(const std::array<int, 6>& values)
{
    std::string r;
    for (int v : values)
        r += Digits(v, 4);
    if (wrongCellLength_ >= 0) {
        r.resize(size_t(wrongCellLength_), '0');
        wrongCellLength_ = -1;
    }
    return r;
}

std::optional<std::string> ProcedureStreams::Reply(const std::string& line)
{
    std::lock_guard l(mutex_);
    if (line == "Q")
        return CellReply(cells_);
    if (line == "R")
        return CellReply(tares_);
    switch (StartLetter(line)) {
    case 'O': return std::string();  // the simulator's CR: the trace start's line comes back whole
    case 'S': return std::string("S");
    case 'T': return BuildFrame('T', "", 0, cups_);
    default: return std::nullopt;
    }
}

void ProcedureStreams::AfterLine(const std::string& line)
{
    const char letter = StartLetter(line);
    if (!letter)
        return;
    // The old thread must be joined before a new one is assigned, as assigning to a joinable
    // std::thread ends the process.
    Stop();
    double rate;
    {
        std::lock_guard l(mutex_);
        running_ = letter;
        argument_ = line.substr(1);
        sent_ = 0;
        // Cleared before the thread starts, or Run would end at once. The rate is copied here, so
        // a later SetRate leaves this run alone.
        stop_ = false;
        rate = rate_;
    }
    thread_ = std::thread([this, rate] { Run(rate); });
}

// The thread is joined without the mutex, which Run needs in order to wake and see the flag. Must
// not be called from the writer: the thread would join itself, or the emission mutex would be
// taken twice.
void ProcedureStreams::Stop()
{
    {
        std::lock_guard l(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    std::lock_guard hold(emit_);  // an EmitFrames in progress ends first
    std::lock_guard l(mutex_);
    running_ = 0;
}

void ProcedureStreams::Run(double rate)
{
    using clock = std::chrono::steady_clock;
    const auto period = rate > 0
                            ? std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / rate))
                            : clock::duration::zero();
    auto next = clock::now() + period;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (rate <= 0) {
            wake_.wait(lock, [this] { return stop_; });
            break;
        }
        if (wake_.wait_until(lock, next, [this] { return stop_; }))
            break;
        // EmitOne takes both mutexes itself, so this one has to be free.
        lock.unlock();
        EmitOne();
        lock.lock();
        // Counted from the planned time and not from now, so slow writes do not make the rate
        // drift. At 10 frames per second the first frame comes 100 ms after the start.
        next += period;
    }
}

void ProcedureStreams::EmitFrames(int count)
{
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ProcedureStreams::EmitOne()
{
    // Held through the writes and the pause, so no other emission gets between the two halves of a
    // split frame.
    std::lock_guard hold(emit_);
    char letter;
    std::string argument, payload;
    int first, frames, cups;
    bool split;
    size_t splitAt;
    int splitPause;
    {
        std::lock_guard l(mutex_);
        if (!running_)
            return;
        letter = running_;
        argument = argument_;
        cups = cups_;
        payload = lineBefore_;
        // Pending faults are taken and reset under the lock, so they act on one emission.
        lineBefore_.clear();
        frames = burst_ > 0 ? burst_ : 1;
        burst_ = 0;
        // With one frame sent and a burst of 3, this emission carries frames 2 to 4 and the count
        // becomes 4.
        first = sent_ + 1;
        sent_ += frames;
        split = splitNext_;
        splitNext_ = false;
        splitAt = splitAt_;
        splitPause = splitPauseMs_;
    }
    for (int i = 0; i < frames; ++i)
        payload += BuildFrame(letter, argument, first + i, cups) + kCR;
    // The position counts from the start of the payload, including a line put before the frame. At
    // or past the end, all goes out in one write and the split is used up.
    if (split && splitAt < payload.size()) {
        write_(payload.substr(0, splitAt));
        std::this_thread::sleep_for(std::chrono::milliseconds(splitPause));
        write_(payload.substr(splitAt));
    } else {
        write_(payload);
    }
}
