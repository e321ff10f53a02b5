#pragma once
// The unit's cup tare table: "R" + "001" + a 3-digit cup count is answered with six
// 4-character tares per cup, lines 1 to 6, cup after cup.
#include <mutex>
#include <optional>
#include <string>

class TareTableSim {
public:
    // The reply without its CR, or nothing when the line is not a tare table request.
    std::optional<std::string> Reply(const std::string& line) const;
    // The tare the unit holds for a cup (1-based) on a line (1 to 6), four digits.
    static std::string Tare(int cup, int line);
    // Fault: the next replies hold only this many cups (-1: all of them).
    void SetShortReply(int cups);
    // Fault: the requests are echoed but get no reply.
    void SetNoReply(bool none);

private:
    mutable std::mutex mutex_;
    int shortCups_ = -1;
    bool noReply_ = false;
};
