// The program itself killed with SIGKILL while it ends a lot, between the store and the zeroing,
// then started again on the same folder and the same unit: the lot is stored once and the zeroing
// it still owed is done.
#include "LotRoadFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <atomic>
#include <csignal>
#include <sys/types.h>

namespace {

constexpr int kShort = 195;

class LotRoadCrash : public LotRoadFixture {
protected:
    void TearDown() override
    {
        sim.SetLineHandler({});
        for (QProcess* p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
        LotRoadFixture::TearDown();
    }
    void Launch(QProcess& program)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_DIR"), dir.Path());
        env.insert(QStringLiteral("ORVANE_COM1"), QString::fromStdString(sim.SlavePath()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(ORVANE_APP));
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    // Waits, without a fixed sleep, until the condition holds; false after a generous minute.
    template <class Condition>
    static bool WaitFor(Condition condition)
    {
        for (int i = 0; i < 1200; ++i) {
            if (condition())
                return true;
            QThread::msleep(50);
        }
        return condition();
    }
    size_t Seen(const std::string& line) const
    {
        size_t n = 0;
        for (const auto& l : sim.Lines())
            n += l == line;
        return n;
    }
    QProcess first;
    QProcess second;
};

TEST_F(LotRoadCrash, KilledBetweenTheStoreAndTheZeroingStoresTheLotOnce)
{
    PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
    LeaveRunState(0);  // a run state, so that the program starts without a box
    Shared() = TSharedState{};
    UnitSim::Machine m;
    m.state = 4;
    m.program = kProgram;
    sim.SetMachine(m);
    sim.SetTotals({42, 5});

    // The first run: killed when its zeroing reaches the unit, which never carries it out.
    std::atomic<qint64> victim{0};
    std::atomic<bool> killed{false};
    sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
        if (line == "v1" && victim && !killed) {
            ::kill(pid_t(victim.load()), SIGKILL);
            killed = true;
            return std::string();  // answered here: the built-in zeroing does not run
        }
        return std::nullopt;
    });
    Launch(first);
    victim = first.processId();
    ASSERT_TRUE(WaitFor([&] { return Seen("A") >= 2; })) << "the program polls the unit";
    sim.SetState(5);
    ASSERT_TRUE(WaitFor([&] { return killed.load(); }));
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    const QByteArray stored = File(QStringLiteral("bolle.dat"));
    ASSERT_EQ(stored.size(), kShort);
    EXPECT_EQ(stored.mid(83, 16), QByteArray("      42       5"));
    EXPECT_EQ(File(QStringLiteral("qz7.tmp")).split('\n').value(21), QByteArray("v1\r"));
    EXPECT_EQ(sim.Totals()[0], 42);

    // The restart finishes the zeroing and does not end the lot a second time.
    sim.SetLineHandler({});
    sim.ClearLog();
    Launch(second);
    ASSERT_TRUE(WaitFor([&] { return Seen("v1") >= 1; }));
    ASSERT_TRUE(WaitFor([&] { return File(QStringLiteral("qz7.tmp")).count('\n') == 21; }));
    EXPECT_EQ(sim.Totals()[0], 0);
    // A few more polls of the unit still in its end state change nothing.
    const size_t polls = Seen("A");
    ASSERT_TRUE(WaitFor([&] { return Seen("A") >= polls + 3; }));
    EXPECT_EQ(File(QStringLiteral("bolle.dat")), stored);
    EXPECT_EQ(Seen("v1"), 1u);
    second.kill();
    second.waitForFinished(10000);
}

}  // namespace
