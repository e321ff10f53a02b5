#pragma once
// The program itself run as a process on the fixture's folder and simulated unit, for the tests
// that kill it and start it again; waits are on conditions, never fixed sleeps.
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

class AppRunFixture : public LotRoadFixture {
protected:
    // The environment the program runs in: this folder, the simulated unit, no display.
    QProcessEnvironment AppEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANE_DIR"), dir.Path());
        env.insert(QStringLiteral("ORVANE_COM1"), QString::fromStdString(sim.SlavePath()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
        return env;
    }
    void Launch(QProcess& program, const QProcessEnvironment& env)
    {
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(ORVANE_APP));
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    void Launch(QProcess& program) { Launch(program, AppEnvironment()); }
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
    // A fresh folder with program 3, a run state so that the program starts without a box, and the
    // unit working program 3 with 42 and 5 cups in its first grades; the unit's log cleared.
    void PrepareWorkingLot()
    {
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
        LeaveRunState(0);  // a run state, so that the program starts without a box
        TMainTestAccess::State(*main) = TSharedState{};
        UnitSim::Machine m;
        m.state = 4;
        m.program = kProgram;
        sim.SetMachine(m);
        sim.SetTotals({42, 5});
        sim.ClearLog();
    }
    // The program started again ends what was left, and nothing twice: the lot stored once, the
    // unit zeroed once, the run state rewritten with no lot owed. Kills the program at the end.
    void ExpectRestartEndsTheLotOnce(QProcess& second)
    {
        sim.ClearLog();
        Launch(second);
        ASSERT_TRUE(WaitFor([&] { return Count("v1") >= 1 && sim.Totals()[0] == 0; }));
        // The run state names no lot and owes no zeroing; it says that the lot of the end state the
        // unit still shows is stored.
        ASSERT_TRUE(WaitFor([&] { return File(QStringLiteral("qz7.tmp")).split('\n').value(21) == "archiviata\r"; }));
        // A few more polls of the unit still in its end state change nothing.
        const size_t polls = Count("A");
        ASSERT_TRUE(WaitFor([&] { return Count("A") >= polls + 3; }));
        const QByteArray stored = File(QStringLiteral("bolle.dat"));
        ASSERT_EQ(stored.size(), kShort);
        EXPECT_EQ(stored.mid(83, 16), QByteArray("      42       5"));
        EXPECT_EQ(Count("v1"), 1u);
        EXPECT_EQ(File(QStringLiteral("qz7.tmp")).left(6), QByteArray("   0\r\n"));
        second.kill();
        second.waitForFinished(10000);
    }
};
