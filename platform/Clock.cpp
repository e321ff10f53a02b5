/*
 * Gives the program its time as a day count and lets a replaceable source stand in for the real
 * clock. Now asks the source set, or else a system clock that adds monotonic seconds to one
 * reading of the wall clock; the two sleeping helpers measure against Now.
 */
#include "platform/Clock.h"

#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

namespace {

// Days from 1899-12-30 (the day count the program's dates use) to the given local date and time.
double DayCount(const QDateTime& dt)
{
    static const QDate epoch(1899, 12, 30);
    const QTime t = dt.time();
    // Noon on 1899-12-31 gives 1.5.
    return double(epoch.daysTo(dt.date())) + t.msecsSinceStartOfDay() / (Clock::kSecondsPerDay * 1000.0);
}

class SystemClock : public ClockSource {
public:
    // The wall clock is read once, here; a later change of the system time does not move Now.
    SystemClock() : start_(DayCount(QDateTime::currentDateTime())), origin_(Clock::MonotonicSeconds()) {}
    double Now() override { return start_ + (Clock::MonotonicSeconds() - origin_) / Clock::kSecondsPerDay; }

private:
    double start_;
    double origin_;
};

SystemClock& System()
{
    static SystemClock clock;
    return clock;
}

std::atomic<ClockSource*> g_source{nullptr};

}  // namespace

namespace Clock {

double MonotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double Now()
{
    // Loaded once, so the test and the call use the same pointer.
    ClockSource* s = g_source.load();
    return s ? s->Now() : System().Now();
}

void SetSource(ClockSource* source)
{
    g_source.store(source);
}

void SleepUntil(double deadline)
{
    // A signal can end nanosleep early; the loop then measures the rest again.
    for (;;) {
        const double remaining = deadline - Now();
        if (remaining < 0)
            return;
        // A little past the deadline, so one sleep is enough in the usual case.
        const double secs = remaining * kSecondsPerDay + 20e-6;
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(secs);
        // 1.25 s splits into 1 s and 250000000 ns.
        ts.tv_nsec = static_cast<long>((secs - double(ts.tv_sec)) * 1e9);
        nanosleep(&ts, nullptr);
    }
}

double SecondsToSleep(double deadline)
{
    const double rest = (deadline - Now()) * kSecondsPerDay;
    if (rest <= 0)
        return 0;
    constexpr double kTestClockSlice = 0.005;
    return g_source.load() ? std::min(rest, kTestClockSlice) : rest;
}

}  // namespace Clock
