// The program killed with SIGKILL right after each file of the end of a lot has been put in place
// (a preloaded library kills it as the rename returns), then started again on the same folder and
// unit: each file is either the old one or the new one, and the lot is stored once and zeroed once.
#include "LotRoadFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace {

constexpr int kShort = 195;

class FaultCrash : public LotRoadFixture {
protected:
    void Launch(QProcess& program, const QString& killAfter = QString(), int count = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_DIR"), dir.Path());
        env.insert(QStringLiteral("ORVANE_COM1"), QString::fromStdString(sim.SlavePath()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
        if (!killAfter.isEmpty()) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORVANE_KILL_AFTER_RENAME));
            env.insert(QStringLiteral("ORVANE_KILL_AFTER_RENAME"), killAfter);
            env.insert(QStringLiteral("ORVANE_KILL_AFTER_RENAME_COUNT"), QString::number(count));
        }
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
    QList<QByteArray> RunStateLines() const
    {
        QList<QByteArray> lines = File(QStringLiteral("qz7.tmp")).split('\n');
        lines.removeLast();
        return lines;
    }
};

TEST_F(FaultCrash, KilledAsEachFileOfTheEndOfLotIsInPlaceStoresTheLotOnce)
{
    const struct {
        const char* name;
        const char* file;  // killed right after this file is renamed into place ...
        int count;         // ... for this time
        int lotsLeft;      // lots in bolle.dat after the crash
    } cases[] = {
        {"the run state that names the lot being stored", "qz7.tmp", 1, 0},
        {"the lot stored, the run state not yet rewritten", "bolle.dat", 1, 1},
        {"the run state after the store, before the zeroing", "qz7.tmp", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
        LeaveRunState(0);  // a run state, so that the program starts without a box
        main->State() = TSharedState{};
        const QByteArray runStateBefore = File(QStringLiteral("qz7.tmp"));
        UnitSim::Machine m;
        m.state = 4;
        m.program = kProgram;
        sim.SetMachine(m);
        sim.SetTotals({42, 5});
        sim.ClearLog();

        QProcess first;
        Launch(first, QString::fromLatin1(c.file), c.count);
        ASSERT_TRUE(WaitFor([&] { return Seen("A") >= 2; })) << "the program polls the unit";
        sim.SetState(5);
        ASSERT_TRUE(first.waitForFinished(60000));
        EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(Seen("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);
        // Each file whole: bolle.dat holds whole records, qz7.tmp is the old file or a whole new one.
        EXPECT_EQ(File(QStringLiteral("bolle.dat")).size(), c.lotsLeft * kShort);
        const QList<QByteArray> left = RunStateLines();
        EXPECT_TRUE(File(QStringLiteral("qz7.tmp")) == runStateBefore || left.size() == 21 || left.size() == 22)
            << left.size();
        EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("qz7.tmp.new"))));

        // The restart ends what was left, and nothing twice.
        sim.ClearLog();
        QProcess second;
        Launch(second);
        ASSERT_TRUE(WaitFor([&] { return Seen("v1") >= 1 && sim.Totals()[0] == 0; }));
        ASSERT_TRUE(WaitFor([&] { return RunStateLines().size() == 21; }));
        const size_t polls = Seen("A");
        ASSERT_TRUE(WaitFor([&] { return Seen("A") >= polls + 3; }));
        const QByteArray stored = File(QStringLiteral("bolle.dat"));
        ASSERT_EQ(stored.size(), kShort);
        EXPECT_EQ(stored.mid(83, 16), QByteArray("      42       5"));
        EXPECT_EQ(Seen("v1"), 1u);
        EXPECT_EQ(RunStateLines().value(0), QByteArray("   0\r"));
        second.kill();
        second.waitForFinished(10000);
    }
}

}  // namespace
