/*
 * Plays the cup counter: a start line resets the passages, and each Passage then writes one count
 * line, until Stop.
 */
#include "tools/unitsim/CupCountSim.h"

#include <chrono>
#include <cstdio>
#include <thread>

std::optional<std::string> CupCountSim::Reply(const std::string& line)
{
    // At least three characters must follow the 'y', but they are not examined.
    if (line.size() < 4 || line[0] != 'y')
        return std::nullopt;
    std::lock_guard lock(mutex_);
    running_ = true;
    passages_ = 0;
    return std::string();
}

void CupCountSim::Stop()
{
    std::lock_guard lock(mutex_);
    running_ = false;
}

bool CupCountSim::Running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

void CupCountSim::SetCups(int cups)
{
    std::lock_guard lock(mutex_);
    cups_ = cups;
}

std::string CupCountSim::Line(int value)
{
    char text[16];
    // The remainder keeps four digits: 12345 is sent as "y 2345".
    std::snprintf(text, sizeof text, "y %04d\r", value % 10000);
    return text;
}

void CupCountSim::Passage(size_t splitAt)
{
    std::string line;
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        // Zero comes first; the second and later passages report the set cups. The lock ends
        // before the writing, so a split's pause blocks no other call.
        line = Line(passages_ == 0 ? 0 : cups_);
        ++passages_;
    }
    if (splitAt > 0 && splitAt < line.size()) {
        write_(line.substr(0, splitAt));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        write_(line.substr(splitAt));
    } else {
        write_(line);
    }
}
