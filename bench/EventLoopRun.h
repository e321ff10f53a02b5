#pragma once
// What the console benchmarks share: the process's CPU time, and running the event loop for a
// while or until a condition holds.
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <sys/resource.h>

namespace bench {

// User and system CPU seconds of the whole process, every thread.
inline double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until the condition holds (checked every checkMs) or ms have passed; without
// a condition, for the whole ms.
inline void RunUntil(const std::function<bool()>& done, int ms, int checkMs = 5)
{
    QEventLoop loop;
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (done())
                loop.quit();
        });
        check.start(checkMs);
    }
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace bench
