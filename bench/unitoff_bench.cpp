// The console and the link with the control unit switched off, each beside its anchor measured in
// the same run: the longest step of the GUI thread and the remote-control server's reply time with
// the unit off and with it on, and the CPU of an echo wait on a silent line against the same wait
// made of one-byte reads.
#include "TMainTestAccess.h"
#include "bench/BenchMain.h"
#include "bench/EventLoopRun.h"
#include "console/TMain.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"
#include "storage/SharedState.h"
#include "tests/support/cQZ98TestAccess.h"

#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::ProcessCpuSeconds;
using bench::RunUntil;
using Steady = std::chrono::steady_clock;

double Ms(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

long VoluntarySwitches()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// --- the echo wait on a silent line ---

// arg 0: the link's wait for the first echo of "A" (4.32 s); arg 1, the anchor: the same wait made
// of one-byte reads of the port until the deadline, as the link waited before.
void BM_SilentEchoWaitCpu(benchmark::State& state)
{
    UnitSim sim;
    if (!sim.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::setenv("ORVANE_COM1", sim.SlavePath().c_str(), 1);
    cQZ98 link(1, 19200);
    if (!link.Open()) {
        state.SkipWithError("port not opened");
        return;
    }
    sim.SetSilent(true);
    const bool byteReads = state.range(0) == 1;
    double cpu = 0, wall = 0;
    long wakes = 0;
    for (auto _ : state) {
        const double c0 = ThreadCpuSeconds();
        const long s0 = VoluntarySwitches();
        const auto w0 = Steady::now();
        if (byteReads) {
            cQZ98TestAccess::Port(link).Write("A");
            const double deadline = Clock::Now() + cQZ98::kEcho * Clock::kLinkUnit;
            while (Clock::Now() <= deadline) {
                QByteArray b;
                cQZ98TestAccess::Port(link).Read(b, 1);
            }
            cQZ98TestAccess::Port(link).Write("\r");
        } else {
            link.SendCommand(QStringLiteral("A\r"), 0);
        }
        wall += std::chrono::duration<double>(Steady::now() - w0).count();
        cpu += ThreadCpuSeconds() - c0;
        wakes += VoluntarySwitches() - s0;
    }
    state.counters["cpu_pct_of_one_core"] = 100.0 * cpu / wall;
    state.counters["wakes_per_s"] = double(wakes) / wall;
    state.counters["wait_s"] = wall / double(state.iterations());
}
BENCHMARK(BM_SilentEchoWaitCpu)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

// --- the whole console ---

const QByteArray kRemoteId = "OrvaneRemote v1.0 test";

// A remote client on its own thread, with a blocking socket: logs in, then asks "status" every
// 150 ms and keeps the time from each request to its final "OK".
class RemoteProbe {
public:
    void Start(quint16 port)
    {
        thread_ = std::thread([this, port] { Run(port); });
    }
    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        replies_.clear();
    }
    std::vector<double> Replies()
    {
        std::lock_guard lock(mutex_);
        return replies_;
    }
    bool LoggedIn() const { return loggedIn_; }

private:
    bool ReadUntil(int fd, const std::string& end)
    {
        while (received_.find(end) == std::string::npos) {
            char buf[512];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            received_.append(buf, size_t(n));
        }
        received_.erase(0, received_.find(end) + end.size());
        return true;
    }
    void Run(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{30, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return;
        }
        const std::string login = kRemoteId.toStdString() + "\r\n";
        ::send(fd, login.data(), login.size(), 0);
        if (!ReadUntil(fd, "accesso da remoto autorizzato\r\n")) {
            ::close(fd);
            return;
        }
        loggedIn_ = true;
        while (!stop_) {
            const auto t0 = Steady::now();
            ::send(fd, "status\r\n", 8, 0);
            if (!ReadUntil(fd, "OK\r\n"))
                break;
            {
                std::lock_guard lock(mutex_);
                replies_.push_back(Ms(Steady::now() - t0));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        ::close(fd);
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> loggedIn_{false};
    std::mutex mutex_;
    std::vector<double> replies_;
    std::string received_;
};

// The console with its remote-control server on a free port, logging in kRemoteId.
struct Console : bench::BoxClosingConsole {
    bool Start()
    {
        qputenv("ORVANE_REMOTE_PORT", "0");
        return BoxClosingConsole::Start("[custom]\r\nserver-on=si\r\nremote-id=" + kRemoteId + "\r\n");
    }
};

// The longest time the GUI thread is away from its events: a timer due every millisecond notes the
// longest gap between two of its calls.
class StepWatch {
public:
    StepWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Steady::now();
            longest_ = std::max(longest_, Ms(now - last_));
            last_ = now;
        });
    }
    void Restart()
    {
        longest_ = 0;
        last_ = Steady::now();
        timer_.start();
    }
    double Longest() const { return longest_; }

private:
    QTimer timer_;
    Steady::time_point last_{};
    double longest_ = 0;
};

size_t Polls(const UnitSim& sim)
{
    return bench::CountLines(sim, "A");
}

// The running console over the given seconds, its main window's timer at work. arg 0: the unit
// switched off at start-up, measured once the first poll has found it off; arg 1, the anchor: a
// unit in state 2 that answers, measured once it has been identified.
void BM_ConsoleSteps(benchmark::State& state)
{
    const bool unitOn = state.range(0) == 1;
    const int seconds = int(state.range(1));
    for (auto _ : state) {
        Console c;
        if (!c.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        if (unitOn) {
            UnitSim::Machine m;
            m.state = 2;
            c.sim.SetMachine(m);
        } else {
            c.sim.SetSilent(true);
        }
        StepWatch watch;
        watch.Restart();
        c.main->show();
        // The first poll: an unanswered one waits out the echo of "A"; an answered one identifies
        // the board.
        RunUntil([&] { return Polls(c.sim) >= 1 && c.main->Link().LoopMode == LoopMode::Poll; }, 20000);
        RunUntil([&] { return Polls(c.sim) >= 2; }, 20000);
        const double firstSteps = watch.Longest();
        RemoteProbe probe;
        probe.Start(c.main->findChild<QTcpServer*>(QStringLiteral("ServerSocket1"))->serverPort());
        RunUntil([&] { return probe.LoggedIn(); }, 10000);
        probe.Clear();
        const size_t polls0 = Polls(c.sim);
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = Steady::now();
        watch.Restart();
        RunUntil(nullptr, seconds * 1000);
        const double wall = std::chrono::duration<double>(Steady::now() - t0).count();
        const double cpu = ProcessCpuSeconds() - cpu0;
        const double longest = watch.Longest();
        probe.Stop();
        std::vector<double> replies = probe.Replies();
        std::sort(replies.begin(), replies.end());
        state.SetIterationTime(wall);
        state.counters["first_polls_longest_step_ms"] = firstSteps;
        state.counters["longest_step_ms"] = longest;
        state.counters["polls"] = double(Polls(c.sim) - polls0);
        state.counters["unit_on"] = c.main->Link().ControlUnitOn ? 1 : 0;
        state.counters["cpu_pct_of_one_core"] = 100.0 * cpu / wall;
        if (!replies.empty()) {
            double sum = 0;
            for (double r : replies)
                sum += r;
            state.counters["remote_replies"] = double(replies.size());
            state.counters["remote_median_ms"] = replies[replies.size() / 2];
            state.counters["remote_mean_ms"] = sum / double(replies.size());
            state.counters["remote_max_ms"] = replies.back();
        }
        c.main->close();
    }
}
BENCHMARK(BM_ConsoleSteps)->Args({0, 30})->Args({1, 30})->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// A program transfer to a unit that stops answering after the F line and G1 to G3, and comes back
// after 20 s: the step that sends the first line it does not echo, the longest step while the
// transfer waits for the unit, and the lines that follow once it answers.
void BM_TransferToAUnitThatStops(benchmark::State& state)
{
    constexpr int kProgram = 7;
    for (auto _ : state) {
        Console c;
        if (!c.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        TProgramRecord p;
        FillSortingProgram(p, QStringLiteral("MELE"), 80, false);
        QString error;
        if (!SaveProgramToFile(c.dir.path(), kProgram, p, &error)) {
            state.SkipWithError("program not stored");
            return;
        }
        UnitSim::Machine m;
        m.state = 2;
        c.sim.SetMachine(m);
        c.main->show();
        RunUntil([&] { return Polls(c.sim) >= 2; }, 20000);
        c.sim.ClearLog();
        TMainTestAccess::SendProgram(*c.main, kProgram);
        const auto transferLines = [&] {
            size_t n = 0;
            for (const auto& l : c.sim.Lines())
                n += l.size() > 1 && (l[0] == 'F' || l[0] == 'G' || l[0] == 'H');
            return n;
        };
        RunUntil([&] { return transferLines() >= 4; }, 10000, 1);
        c.sim.SetSilent(true);
        StepWatch watch;
        watch.Restart();
        RunUntil([&] { return c.main->Transfer().WaitsForUnit; }, 20000, 1);
        const double firstSilent = watch.Longest();
        const size_t polls0 = Polls(c.sim);
        watch.Restart();
        RunUntil(nullptr, 20000);
        const double waiting = watch.Longest();
        const size_t polls = Polls(c.sim) - polls0;
        const size_t before = transferLines();
        c.sim.SetSilent(false);
        const auto back = Steady::now();
        RunUntil([&] { return c.main->Transfer().SendMode == SendMode::None; }, 30000, 1);
        state.SetIterationTime(std::chrono::duration<double>(Steady::now() - back).count());
        state.counters["first_unechoed_line_step_ms"] = firstSilent;
        state.counters["longest_step_while_waiting_ms"] = waiting;
        state.counters["polls_in_20_s"] = double(polls);
        state.counters["lines_before"] = double(before);
        state.counters["lines_in_all"] = double(transferLines());
        state.counters["transfer_ended"] = c.main->Transfer().SendMode == SendMode::None ? 1 : 0;
        c.main->close();
    }
}
BENCHMARK(BM_TransferToAUnitThatStops)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunWithApplication(argc, argv);
}
