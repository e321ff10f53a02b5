#pragma once
// A clock that runs faster than the real one, installed for the lifetime of the object:
// the link's fixed waits (4.32 s echo waits) pass in a fraction of the time.
#include "platform/Clock.h"

class ScaledClock : public ClockSource {
public:
    explicit ScaledClock(double factor, double startDay = 46000.5)
        : factor_(factor), start_(startDay), origin_(Clock::MonotonicSeconds())
    {
        Clock::SetSource(this);
    }
    ~ScaledClock() override { Clock::SetSource(nullptr); }
    double Now() override { return start_ + (Clock::MonotonicSeconds() - origin_) * factor_ / Clock::kSecondsPerDay; }

private:
    double factor_;
    double start_;
    double origin_;
};
