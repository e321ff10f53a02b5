#pragma once
// The unit's cup count: "y" + count starts it and is answered with a CR; each passage of the
// marked cup then sends a line 'y', one unread character, four digits and CR (the first passage
// 0000, the second the cups counted). ESC ends it.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class CupCountSim {
public:
    explicit CupCountSim(std::function<void(const std::string&)> write) : write_(std::move(write)) {}

    // The answer to a start line; nothing for any other line.
    std::optional<std::string> Reply(const std::string& line);
    void Stop();
    bool Running() const;
    // The cups the second passage reports.
    void SetCups(int cups);
    // One passage of the marked cup; with splitAt > 0 the line goes out in two writes.
    void Passage(size_t splitAt = 0);
    // A line in the count's layout, written as given.
    static std::string Line(int value);

private:
    std::function<void(const std::string&)> write_;
    mutable std::mutex mutex_;
    bool running_ = false;
    int passages_ = 0;
    int cups_ = 0;
};
