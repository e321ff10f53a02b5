// A firmware upload to the simulated boot loader over a pseudo-terminal, paced at the real rate of
// a 19200-baud line (1,920 bytes per second each way), beside the wire time of the same bytes.
#include "link/comQz8.h"
#include "tools/unitsim/UnitSim.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int kBytesPerSecond = 1920;

// An image of size bytes from the start address on, as S3 records of 32 data bytes.
QByteArray Image(int size)
{
    QByteArray text;
    std::uint32_t x = 12345;
    for (int at = 0; at < size; at += 32) {
        QByteArray body;
        const std::uint32_t address = comQz8::kStartAddress + std::uint32_t(at);
        body.append(char(4 + 32 + 1));
        for (int i = 3; i >= 0; --i)
            body.append(char((address >> (8 * i)) & 0xFF));
        for (int k = 0; k < 32; ++k) {
            x = x * 1103515245u + 12345u;
            body.append(char(x >> 16));
        }
        unsigned sum = 0;
        for (char c : body)
            sum += quint8(c);
        body.append(char(~sum & 0xFF));
        text += "S3" + body.toHex().toUpper() + "\r\n";
    }
    return text;
}

void BM_Upload64KiBAt19200(benchmark::State& state)
{
    const int size = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qz8.mot"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(Image(size)) < 0) {
            state.SkipWithError("cannot write the image");
            return;
        }
    }
    UnitSim sim;
    if (!sim.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::setenv("ORVANE_COM1", sim.SlavePath().c_str(), 1);
    sim.BootLoader().SetBytesPerSecond(kBytesPerSecond);
    double wall = 0;
    double wire = 0;
    for (auto _ : state) {
        sim.BootLoader().ClearLog();
        sim.BootLoader().Enter();
        const auto t0 = std::chrono::steady_clock::now();
        comQz8 thread;
        thread.ComNumber = 1;
        thread.start();
        thread.LoadImage(file);
        thread.StartProgramming();
        while (thread.ProgramRequest())
            QThread::msleep(5);
        const bool ran = thread.ProgrammingFailure() == comQz8::Failure::None && thread.RunImage();
        const auto t1 = std::chrono::steady_clock::now();
        thread.RequestEnd();
        thread.wait();
        if (!ran) {
            state.SkipWithError("the upload failed");
            return;
        }
        wall += std::chrono::duration<double>(t1 - t0).count();
        // The echo travels while the line is sent; each answer follows its line.
        wire += double(sim.BootLoader().ReceivedBytes() + sim.BootLoader().AnswerBytes()) / kBytesPerSecond;
    }
    state.counters["wall_s"] = wall / double(state.iterations());
    state.counters["wire_s"] = wire / double(state.iterations());
    state.counters["ratio"] = wall / wire;
    state.counters["lines"] = double(sim.BootLoader().ProgramLines());
}
BENCHMARK(BM_Upload64KiBAt19200)->Arg(64 * 1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
