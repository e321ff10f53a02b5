// The program started as the operator starts it, offscreen, then ended by a signal.
#include "TempDir.h"
#include "tools/unitsim/UnitSim.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ProgramEnd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(sim.Start()); }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
        sim.Stop();
    }
    void Launch()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORVANE_DIR"), dir.Path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
        env.insert(QStringLiteral("ORVANE_COM1"), QString::fromStdString(sim.SlavePath()));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(ORVANE_EXE), {});
        ASSERT_TRUE(program.waitForStarted(30000));
    }
    QStringList Log() const
    {
        QStringList texts;
        for (const QByteArray& line : dir.Read(QStringLiteral("qz8_6l.log")).split('\n')) {
            const int bar = line.indexOf(" | ");
            if (bar >= 0)
                texts << QString::fromLatin1(line.mid(bar + 3)).trimmed();
        }
        return texts;
    }
    // Waits for a condition, with a bound that only a hung program reaches.
    static bool WaitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!condition()) {
            if (elapsed.elapsed() > 60000)
                return false;
            QThread::msleep(20);
        }
        return true;
    }
    void SignalAndExpectTheClosePath(int number)
    {
        ASSERT_EQ(::kill(pid_t(program.processId()), number), 0);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QStringList log = Log();
        const int from = int(log.lastIndexOf(QStringLiteral("terminating thread barcode")));
        ASSERT_GE(from, 0) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.mid(from),
                  (QStringList{QStringLiteral("terminating thread barcode"), QStringLiteral("Stop Qz8_6l")}));
    }

    TempDir dir;
    TempDir home;
    UnitSim sim;
    QProcess program;
};

TEST_P(ProgramEnd, ASignalWhileThePollsRunEndsThroughTheClosePath)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz7.tmp"), QByteArray()));  // a run state: no start-up box
    Launch();
    ASSERT_TRUE(sim.WaitForLines(1, 60000));  // start-up has finished and the loop polls
    ASSERT_EQ(sim.Lines().front(), "A");
    SignalAndExpectTheClosePath(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ProgramEnd, ::testing::Values(SIGTERM, SIGINT, SIGHUP), [](const ::testing::TestParamInfo<int>& info) {
        return std::string(info.param == SIGTERM ? "SIGTERM" : info.param == SIGINT ? "SIGINT" : "SIGHUP");
    });

class ProgramEndInABox : public ProgramEnd {};

TEST_F(ProgramEndInABox, ASignalWhileAStartUpBoxWaitsDismissesItAndCloses)
{
    // No run state file: start-up waits in "Bolla temporanea non presente!".
    Launch();
    // The steps between this log line and the box handle no events, so the signal is taken
    // inside the box's loop.
    ASSERT_TRUE(WaitFor([this] { return Log().contains(QStringLiteral("check cr/LF")); }));
    SignalAndExpectTheClosePath(SIGTERM);
    // Start-up went on after the box and finished before the close.
    EXPECT_TRUE(Log().contains(QStringLiteral("create Barcode Thread")));
}

}  // namespace
