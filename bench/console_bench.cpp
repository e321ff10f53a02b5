// The console against the simulated unit: start-up to the first poll on the wire, and the CPU an
// idle console spends polling a healthy unit.
#include "bench/BenchMain.h"
#include "bench/EventLoopRun.h"
#include "console/TMain.h"
#include "storage/SharedState.h"

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>

namespace {

using bench::ProcessCpuSeconds;
using bench::RunUntil;

using Console = bench::BoxClosingConsole;

void BM_StartUpToFirstPoll(benchmark::State& state)
{
    for (auto _ : state) {
        Console c;
        if (!c.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        // The clock starts once the console and the simulated unit exist, so their construction is
        // not counted.
        const auto t0 = std::chrono::steady_clock::now();
        // The first line on the wire is timed where the unit sees it: the GUI thread is busy in the poll.
        std::chrono::steady_clock::time_point firstLine{};
        std::atomic<bool> seen{false};
        std::thread watcher([&] {
            if (c.sim.WaitForLines(1, 10000))
                firstLine = std::chrono::steady_clock::now();
            seen = true;
        });
        c.main->show();
        // An active Timer1 marks the end of start-up; the event loop must run meanwhile, also for
        // the timer that closes modal boxes.
        RunUntil([&] { return c.main->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive(); }, 10000);
        // Overwritten on each iteration, so the last one's value is reported.
        state.counters["startup_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Joining straight away would block the thread whose timer ticks drive the polling. The 12
        // s limit outlasts the watcher's own 10 s wait.
        RunUntil([&] { return seen.load(); }, 12000);
        // The join comes before firstLine is read, as the watcher writes it without a lock.
        watcher.join();
        state.SetIterationTime(std::chrono::duration<double>(firstLine - t0).count());
        c.main->close();
    }
}
BENCHMARK(BM_StartUpToFirstPoll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IdlePollingCpu(benchmark::State& state)
{
    for (auto _ : state) {
        Console c;
        if (!c.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        c.main->show();
        // Waiting for the first line keeps start-up work out of the CPU figure.
        RunUntil([&] { return !c.sim.Lines().empty(); }, 10000);
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        // Without a condition the loop runs its full time: argument 60 gives 60000 ms.
        RunUntil(nullptr, int(state.range(0)) * 1000);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = ProcessCpuSeconds() - cpu0;
        state.SetIterationTime(wall);
        // CPU of all the process's threads, the 20 ms box-closing timer included: 0.6 s over 60 s
        // gives 1.0.
        state.counters["cpu_pct_of_one_core"] = 100.0 * cpu / wall;
        // Counted since the unit started, so polls before the measured stretch are included.
        state.counters["polls"] = double(bench::CountLines(c.sim, "A"));
        c.main->close();
    }
}
BENCHMARK(BM_IdlePollingCpu)->Arg(60)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunWithApplication(argc, argv);
}
