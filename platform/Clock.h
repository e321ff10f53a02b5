#pragma once
// Time as a day count with fractions, as the link counts it (its unit is 1e-8 day).
// The real clock runs on a monotonic counter, so a wait that spans midnight ends on time.

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual double Now() = 0;
};

namespace Clock {
constexpr double kLinkUnit = 1e-8;  // 0.864 ms
constexpr double kSecondsPerDay = 86400.0;

double Now();
// The seam of the test clocks (tests/support): replaces the clock; nullptr restores the real one.
// The caller keeps ownership.
void SetSource(ClockSource* source);
// Sleeps in the kernel until Now() is past the deadline.
void SleepUntil(double deadline);
// Seconds a wait may sleep in the kernel before it looks at Now() again on its way to the deadline:
// the whole rest on the real clock; at most a few milliseconds on a test clock, which may run fast
// or jump. 0 once the deadline has passed.
double SecondsToSleep(double deadline);
// Seconds of the monotonic counter, for measuring only.
double MonotonicSeconds();
}  // namespace Clock
