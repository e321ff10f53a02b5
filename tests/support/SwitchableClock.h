#pragma once
// A test clock that runs at the real rate until a test (or a simulator hook, from its thread)
// makes it run faster: only the waits that are meant to run out are shortened, and a unit that
// answers is never outrun by a clock that is fast from the start.
#include "platform/Clock.h"

#include <mutex>

class SwitchableClock : public ClockSource {
public:
    explicit SwitchableClock(double startDay = 46000.5) : at_(startDay), origin_(Clock::MonotonicSeconds())
    {
        Clock::SetSource(this);
    }
    ~SwitchableClock() override { Clock::SetSource(nullptr); }
    double Now() override
    {
        std::lock_guard lock(mutex_);
        return NowLocked();
    }
    // From now on the clock runs factor times the real rate (1: the real rate again).
    void SetFactor(double factor)
    {
        std::lock_guard lock(mutex_);
        at_ = NowLocked();
        origin_ = Clock::MonotonicSeconds();
        factor_ = factor;
    }

private:
    double NowLocked() const { return at_ + (Clock::MonotonicSeconds() - origin_) * factor_ / Clock::kSecondsPerDay; }
    mutable std::mutex mutex_;
    double at_;
    double origin_;
    double factor_ = 1;
};
