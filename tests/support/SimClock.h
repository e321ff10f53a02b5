#pragma once
// A test clock for faults of the simulated unit: it runs at the real rate, so that every echo and
// reply the simulator gives arrives well within the link's waits however loaded the machine is,
// and for each character the simulator withholds (UnitSim::Withheld) one reading of the clock
// jumps ahead past the longest wait of the link, so that the wait for that character ends at once.
// No timing under load decides a result: a wait ends early only for an answer that never comes.
#include "platform/Clock.h"
#include "tools/unitsim/UnitSim.h"

#include <mutex>

class SimClock : public ClockSource {
public:
    explicit SimClock(const UnitSim& sim, double startDay = 46000.5)
        : sim_(sim), start_(startDay), origin_(Clock::MonotonicSeconds()), seen_(sim.Withheld())
    {
        Clock::SetSource(this);
    }
    ~SimClock() override { Clock::SetSource(nullptr); }
    SimClock(const SimClock&) = delete;
    SimClock& operator=(const SimClock&) = delete;

    double Now() override
    {
        std::lock_guard lock(mutex_);
        if (sim_.Withheld() > seen_) {
            ++seen_;
            skipped_ += kSkipSeconds;
        }
        return start_ + (Clock::MonotonicSeconds() - origin_ + skipped_) / Clock::kSecondsPerDay;
    }

private:
    // Longer than any wait of the link (the automatic totals wait 6.9 s, an echo 4.32 s).
    static constexpr double kSkipSeconds = 10.0;
    const UnitSim& sim_;
    std::mutex mutex_;
    double start_;
    double origin_;
    int seen_;
    double skipped_ = 0;
};
