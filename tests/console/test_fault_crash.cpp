// The program killed with SIGKILL right after each file of the end of a lot has been put in place
// (a preloaded library kills it as the rename returns), then started again on the same folder and
// unit: each file is either the old one or the new one, and the lot is stored once and zeroed once.
#include "AppRunFixture.h"

namespace {

class FaultCrash : public AppRunFixture {
protected:
    void Launch(QProcess& program, const QString& killAfter = QString(), int count = 0)
    {
        QProcessEnvironment env = AppEnvironment();
        if (!killAfter.isEmpty()) {
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORVANE_KILL_AFTER_RENAME));
            env.insert(QStringLiteral("ORVANE_KILL_AFTER_RENAME"), killAfter);
            env.insert(QStringLiteral("ORVANE_KILL_AFTER_RENAME_COUNT"), QString::number(count));
        }
        AppRunFixture::Launch(program, env);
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
        PrepareWorkingLot();
        const QByteArray runStateBefore = File(QStringLiteral("qz7.tmp"));

        QProcess first;
        Launch(first, QString::fromLatin1(c.file), c.count);
        ASSERT_TRUE(WaitFor([&] { return Count("A") >= 2; })) << "the program polls the unit";
        sim.SetState(5);
        ASSERT_TRUE(first.waitForFinished(60000));
        EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);
        // Each file whole: bolle.dat holds whole records, qz7.tmp is the old file or a whole new one.
        EXPECT_EQ(File(QStringLiteral("bolle.dat")).size(), c.lotsLeft * kShort);
        const QList<QByteArray> left = RunStateLines();
        EXPECT_TRUE(File(QStringLiteral("qz7.tmp")) == runStateBefore || left.size() == 21 || left.size() == 22)
            << left.size();
        EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("qz7.tmp.new"))));

        QProcess second;
        ASSERT_NO_FATAL_FAILURE(ExpectRestartEndsTheLotOnce(second));
    }
}

}  // namespace
