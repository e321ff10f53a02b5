// CPU of the link while a test procedure runs, against the simulator in a child process, so the
// figures hold only the program's own work: the link's (the reader thread and a 100 ms tick that
// takes the records), and the whole console's with the oscilloscope open.
#include "TMainTestAccess.h"
#include "bench/EventLoopRun.h"
#include "console/AppForms.h"
#include "console/TMain.h"
#include "link/cQZ98.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "setup/TTestOscilloscopio.h"
#include "tests/support/FormControl.h"
#include "tools/unitsim/UnitSim.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using bench::ProcessCpuSeconds;
using bench::RunUntil;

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

// Questions answered Yes, every other box dropped: the bench has nobody at the screen.
class YesMessages : public IMessages {
public:
    void Beep() override {}
    void Error(const QString&) override {}
    void Warning(const QString&) override {}
    void Information(const QString&) override {}
    bool YesNo(const QString&) override { return true; }
    bool OkCancel(const QString&) override { return true; }
};

// The oscilloscope open in the whole console: the form shown with its chart, a capture running,
// the main window's 100 ms timer in loop mode 6 taking one of the unit's 10 trace frames a second
// per tick and drawing it. The figure is the program's CPU: the GUI thread and the reader thread.
void BM_OscilloscopeOpenCpu(benchmark::State& state)
{
    ChildUnit unit(10);  // made before the application, so that the fork copies no Qt state
    if (unit.Path().empty()) {
        state.SkipWithError("no simulated unit");
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "procedure_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    YesMessages boxes;
    SetMessages(&boxes);
    QTemporaryDir dir;
    qputenv("ORVANE_DIR", QFile::encodeName(dir.path()));
    ::setenv("ORVANE_COM1", unit.Path().c_str(), 1);
    for (auto _ : state) {
        TMain main;
        AppForms forms(main);
        main.show();
        RunUntil(
            [&] { return main.findChild<QTimer*>(QStringLiteral("Timer1"))->isActive() && main.Link().ControlUnitOn; },
            20000);
        if (!main.Link().ControlUnitOn) {
            state.SkipWithError("the unit did not answer");
            break;
        }
        TTestOscilloscopio& form = *TMainTestAccess::Forms(main).TestOscilloscopio;
        double cpu = 0;
        double wall = 0;
        QTimer::singleShot(0, [&] {
            Control<QPushButton>(form, QStringLiteral("Capture"))->click();
            // The first frames settle in before the measure starts.
            QTimer::singleShot(1000, [&] {
                const double c0 = ProcessCpuSeconds();
                const auto w0 = std::chrono::steady_clock::now();
                QTimer::singleShot(int(state.range(0)) * 1000, [&, c0, w0] {
                    cpu = ProcessCpuSeconds() - c0;
                    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
                    form.reject();
                });
            });
        });
        main.Item(QStringLiteral("Oscilloscopio1"))->trigger();
        int records = 0;
        for (int count : form.PassCounts())
            records += count;
        state.counters["cpu_share_pct"] = wall > 0 ? 100.0 * cpu / wall : 0;
        state.counters["records"] = records;
        main.close();
    }
    SetMessages(nullptr);
}
BENCHMARK(BM_OscilloscopeOpenCpu)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
