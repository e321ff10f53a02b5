/*
 * Builds the reply to a tare table request from the cup and line numbers alone, so expected values
 * can be computed through Tare; two mutex-guarded faults shorten or withhold it.
 */
#include "tools/unitsim/TareTableSim.h"

#include <cstdio>
#include <cstdlib>

std::string TareTableSim::Tare(int cup, int line)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04d", (cup * 10 + line) % 10000);
    return text;
}

void TareTableSim::SetShortReply(int cups)
{
    std::lock_guard lock(mutex_);
    shortCups_ = cups;
}

void TareTableSim::SetNoReply(bool none)
{
    std::lock_guard lock(mutex_);
    noReply_ = none;
}

std::optional<std::string> TareTableSim::Reply(const std::string& line) const
{
    if (line.size() != 7 || line.rfind("R001", 0) != 0)
        return std::nullopt;
    for (size_t i = 4; i < 7; ++i)
        if (line[i] < '0' || line[i] > '9')
            return std::nullopt;
    int cups = std::atoi(line.substr(4).c_str());
    {
        std::lock_guard lock(mutex_);
        if (noReply_)
            return std::nullopt;
        if (shortCups_ >= 0 && shortCups_ < cups)
            cups = shortCups_;
    }
    std::string out;
    for (int c = 1; c <= cups; ++c)
        for (int l = 1; l <= 6; ++l)
            out += Tare(c, l);
    // A count of 000 gives an empty string, which still counts as a reply.
    return out;
}
