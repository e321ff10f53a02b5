// CPU of the link while a test procedure runs, against the simulator in a child process, so the
// figures hold only the link's own work (the reader thread and a 100 ms tick that takes the records).
#include "tools/unitsim/UnitSim.h"
#include "link/cQZ98.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The simulated unit in a child process of its own; the slave path comes back through a pipe.
class ChildUnit {
public:
    explicit ChildUnit(double framesPerSecond)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            UnitSim sim;
            sim.Procedures().SetRate(framesPerSecond);
            std::string path = sim.Start() ? sim.SlavePath() : std::string();
            path += '\n';
            [[maybe_unused]] ssize_t n = ::write(fds[1], path.data(), path.size());
            ::close(fds[1]);
            for (;;)
                ::pause();  // until the parent ends it
        }
        ::close(fds[1]);
        char buf[256];
        ssize_t got = 0, n;
        while (got < ssize_t(sizeof buf) && (n = ::read(fds[0], buf + got, sizeof buf - size_t(got))) > 0) {
            got += n;
            if (buf[got - 1] == '\n')
                break;
        }
        ::close(fds[0]);
        if (got > 1)
            path_.assign(buf, size_t(got - 1));
    }
    ~ChildUnit()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Path() const { return path_; }

private:
    pid_t pid_ = -1;
    std::string path_;
};

std::unique_ptr<cQZ98> OpenLink(const ChildUnit& unit)
{
    if (unit.Path().empty())
        return nullptr;
    ::setenv("ORVANE_COM1", unit.Path().c_str(), 1);
    auto link = std::make_unique<cQZ98>(1, 19200);
    return link->Open() ? std::move(link) : nullptr;
}

// Runs `tick` every 100 ms for the benchmark's seconds and reports the process's CPU share.
template <class Tick>
void Measure(benchmark::State& state, Tick tick)
{
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        auto next = w0;
        while (std::chrono::steady_clock::now() - w0 < seconds) {
            tick();
            next += std::chrono::milliseconds(100);
            std::this_thread::sleep_until(next);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        state.counters["cpu_share_pct"] = 100.0 * (ProcessCpuSeconds() - c0) / wall;
    }
}

// The oscilloscope: the unit sends 10 trace frames (418 characters) a second; the tick takes one.
void BM_TraceReaderCpu(benchmark::State& state)
{
    ChildUnit unit(10);
    std::unique_ptr<cQZ98> link = OpenLink(unit);
    if (!link || !link->StartTrace(QStringLiteral("1300"))) {
        state.SkipWithError("no simulated unit");
        return;
    }
    int records = 0;
    Measure(state, [&] { records += link->GetTraceRecord() ? 1 : 0; });
    state.counters["records"] = records;
    link->StopTrace();
}
BENCHMARK(BM_TraceReaderCpu)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cell test: "Q" with its echo and the 25-character reply on every tick.
void BM_CellTestLoopCpu(benchmark::State& state)
{
    ChildUnit unit(10);
    std::unique_ptr<cQZ98> link = OpenLink(unit);
    if (!link) {
        state.SkipWithError("no simulated unit");
        return;
    }
    int replies = 0;
    Measure(state, [&] { replies += link->RequestCells(QStringLiteral("Q"), cQZ98::kCellReply) ? 1 : 0; });
    state.counters["replies"] = replies;
}
BENCHMARK(BM_CellTestLoopCpu)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encoder test's reader with the unit sending 10 frames a second; the tick reads the values.
void BM_EncoderReaderCpu(benchmark::State& state)
{
    ChildUnit unit(10);
    std::unique_ptr<cQZ98> link = OpenLink(unit);
    if (!link || !link->StartEncoderTest(cQZ98::kEncoderReply)) {
        state.SkipWithError("no simulated unit");
        return;
    }
    rcTestEncoder values;
    Measure(state, [&] { link->GetEncoderValues(values); });
    link->StopEncoderTest();
}
BENCHMARK(BM_EncoderReaderCpu)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
