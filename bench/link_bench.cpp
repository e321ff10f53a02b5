// The link's cost over a real pseudo-terminal against the simulator.
#include "link/cQZ98.h"
#include "tools/unitsim/UnitSim.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct Bench {
    UnitSim sim;
    std::unique_ptr<cQZ98> link;
    bool Start()
    {
        if (!sim.Start())
            return false;
        ::setenv("ORVANE_COM1", sim.SlavePath().c_str(), 1);
        link = std::make_unique<cQZ98>(1, 19200);
        return link->Open();
    }
};

// "A" CR with its echo and a 30-character reply (29 characters and the CR).
void BM_StatusPollRoundTrip(benchmark::State& state)
{
    Bench b;
    if (!b.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    b.sim.SetStatusLine("40512300170002001002003004005");
    double wall = 0;
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        if (!b.link->ReadState(cQZ98::kShortReply))
            state.SkipWithError("no reply");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    // The link's own waits: the pause before the reply is collected (kPause link units of 0.864 ms)
    // and the 5 ms of silence that ends the read.
    const double pauses = cQZ98::kPause * 0.864 + 5.0;
    const double perPoll = 1000.0 * wall / double(state.iterations());
    state.counters["pauses_ms"] = pauses;
    state.counters["beyond_pauses_ms"] = perPoll - pauses;
}
BENCHMARK(BM_StatusPollRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A slow unit that answers the poll after 300 ms: the CPU the link spends per poll.
void BM_StatusPollSlowUnitCpu(benchmark::State& state)
{
    Bench b;
    if (!b.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    b.sim.SetStatusLine("40512300170002");
    b.sim.SetReplyDelay(300);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        if (!b.link->ReadState(cQZ98::kShortReply))
            state.SkipWithError("no reply");
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += ThreadCpuSeconds() - c0;
    }
    state.counters["cpu_ms_per_poll"] = 1000.0 * cpu / double(state.iterations());
    state.counters["wall_ms_per_poll"] = 1000.0 * wall / double(state.iterations());
    state.counters["cpu_share_pct"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_StatusPollSlowUnitCpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
