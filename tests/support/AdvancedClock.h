#pragma once
// The real clock, moved on by hand, installed for the lifetime of the object: the link's waits
// keep their real lengths while a test skips the seconds between two attempts.
#include "platform/Clock.h"

class AdvancedClock : public ClockSource {
public:
    explicit AdvancedClock(double startDay = 46000.5) : start_(startDay), origin_(Clock::MonotonicSeconds())
    {
        Clock::SetSource(this);
    }
    ~AdvancedClock() override { Clock::SetSource(nullptr); }
    double Now() override { return start_ + (Clock::MonotonicSeconds() - origin_ + skipped_) / Clock::kSecondsPerDay; }
    void Skip(double seconds) { skipped_ += seconds; }

private:
    double start_;
    double origin_;
    double skipped_ = 0;
};
