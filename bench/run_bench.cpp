// The console at work against the simulated unit: the wall time of a program transfer on the real
// 100 ms timer, and the memory of a whole simulated working day at 10 cups a second.
#include "TMainTestAccess.h"
#include "bench/BenchMain.h"
#include "bench/EventLoopRun.h"
#include "console/TMain.h"
#include "console/TMainState.h"
#include "platform/Clock.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using bench::StatusKb;

constexpr int kProgram = 3;

// The link's waits ten times faster than real time (the unit answers well within them), and a day
// clock that the run moves on by hand: each status poll stands for the 1.2 s between two polls.
class DayClock : public ClockSource {
public:
    DayClock() : origin_(Clock::MonotonicSeconds()) { Clock::SetSource(this); }
    ~DayClock() override { Clock::SetSource(nullptr); }
    double Now() override
    {
        return 46000.25 + ((Clock::MonotonicSeconds() - origin_) * 10 + skipped_) / Clock::kSecondsPerDay;
    }
    void Skip(double seconds) { skipped_ += seconds; }

private:
    double origin_;
    double skipped_ = 0;
};

// A program folder with program 3 (grades from 80 g up, grade g to exit g) and a console left with
// lot 0 of it running, and the unit working it.
struct Console : bench::RunningConsole {
    Console() : RunningConsole(kProgram) {}
    bool Prepare() { return RunningConsole::Prepare("[custom]\r\nxmoltiply=0\r\n"); }
};

// A whole program transfer (the F line, one tick without a line, G1 to G15, H1 to H15 and the closing
// step) as the running console's 100 ms timer sends it; its reference is 33 ticks, 3.3 s.
void BM_ProgramTransfer(benchmark::State& state)
{
    for (auto _ : state) {
        Console c;
        if (!c.Prepare()) {
            state.SkipWithError("no pseudo-terminal or folder");
            return;
        }
        c.main->show();
        bench::RunUntil([&] { return c.Count("A") >= 2; }, 20000, 1);
        // Just after a poll, so that the transfer starts on a tick of its own.
        const size_t polls = c.Count("A");
        bench::RunUntil([&] { return c.Count("A") > polls; }, 5000, 1);
        c.sim.ClearLog();
        const auto t0 = std::chrono::steady_clock::now();
        TMainTestAccess::SendProgram(*c.main, kProgram);
        bench::RunUntil([&] { return c.main->Transfer().SendMode == SendMode::None; }, 30000, 1);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (c.main->Transfer().SendMode != SendMode::None) {
            state.SkipWithError("the transfer did not end");
            return;
        }
        size_t lines = 0;
        for (const auto& l : c.sim.Lines())
            lines += !l.empty() && (l[0] == 'F' || l[0] == 'G' || l[0] == 'H');
        state.SetIterationTime(wall);
        state.counters["ticks_reference_ms"] = 3300;
        state.counters["ratio"] = wall / 3.3;
        state.counters["program_lines"] = double(lines);
        state.counters["errors"] = double(c.messages.Count(MessageKind::Error));
        c.main->close();
    }
}
BENCHMARK(BM_ProgramTransfer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A working day at 10 cups a second: every status poll (1.2 s of the unit's time) the unit has
// counted 12 more cups, and every hour it ends its lot, which the console stores and zeroes. The
// main loop's ticks are driven by hand, as fast as the link's waits allow, and the resident set is
// sampled every hour; it must stay flat.
void BM_DayRunResidentSet(benchmark::State& state)
{
    const int hours = int(state.range(0));
    constexpr int kPollsPerHour = 3000;
    for (auto _ : state) {
        DayClock clock;
        Console c;
        if (!c.Prepare()) {
            state.SkipWithError("no pseudo-terminal or folder");
            return;
        }
        c.Start();
        auto poll = [&] {
            c.sim.ClearLog();
            for (int i = 0; i < 12 && c.sim.Lines().empty(); ++i) {
                TMainTestAccess::Timer1Timer(*c.main);
                QCoreApplication::processEvents();
            }
            clock.Skip(1.2);
        };
        std::array<long, 15> cups{};
        for (size_t g = 0; g < 12; ++g)
            cups[g] = 150;  // 12 cups of about 150 g, one to each of the first twelve grades
        std::vector<long> samples;
        long lots = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int h = 0; h < hours; ++h) {
            for (int p = 0; p < kPollsPerHour; ++p) {
                c.sim.AddTotals(cups);
                poll();
            }
            c.sim.SetState(5);
            poll();
            poll();
            lots += c.sim.Totals()[0] == 0;
            c.sim.SetState(4);
            poll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            c.messages.Clear();
            samples.push_back(StatusKb("VmRSS"));
            std::fprintf(stderr, "hour %2d: resident %ld kB, peak %ld kB\n", h + 1, samples.back(), StatusKb("VmHWM"));
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.counters["rss_hour1_kb"] = double(samples.front());
        state.counters["rss_last_kb"] = double(samples.back());
        state.counters["rss_peak_kb"] = double(StatusKb("VmHWM"));
        state.counters["lots_ended"] = double(lots);
        c.main->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    }
}
BENCHMARK(BM_DayRunResidentSet)->Arg(24)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunWithApplication(argc, argv);
}
