// The program itself killed with SIGKILL at each step of the end of a lot, then started again on
// the same folder and the same unit: the lot is stored once and the unit zeroed once after it.
#include "AppRunFixture.h"

#include <atomic>
#include <csignal>
#include <sys/types.h>

namespace {

class LotRoadCrash : public AppRunFixture {
protected:
    void TearDown() override
    {
        sim.SetLineHandler({});
        AppRunFixture::TearDown();
    }
};

TEST_F(LotRoadCrash, KilledAtEachStepOfTheEndOfLotStoresTheLotOnce)
{
    const struct {
        const char* name;
        std::string line;  // killed when this line reaches the unit ...
        int occurrence;    // ... for this time, the unit not carrying it out
        bool storedBefore;
        const char* owed;  // line 22 of the run state left behind
    } cases[] = {
        {"at the final totals", "v2", 1, false, nullptr},
        {"between the store and the zeroing", "v1", 1, true, "v1\r"},
        {"at the read after the zeroing", "v2", 2, true, "v1\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareWorkingLot();

        // The first run: killed when the line reaches the unit for the given time.
        std::atomic<qint64> victim{0};
        std::atomic<bool> killed{false};
        std::atomic<int> seen{0};
        sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
            if (line == c.line && victim && !killed && ++seen == c.occurrence) {
                ::kill(pid_t(victim.load()), SIGKILL);
                killed = true;
                return std::string();  // answered here: the built-in command does not run
            }
            return std::nullopt;
        });
        QProcess first;
        Launch(first);
        victim = first.processId();
        ASSERT_TRUE(WaitFor([&] { return Count("A") >= 2; })) << "the program polls the unit";
        sim.SetState(5);
        ASSERT_TRUE(WaitFor([&] { return killed.load(); }));
        ASSERT_TRUE(first.waitForFinished(10000));
        EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
        const QByteArray left = File(QStringLiteral("bolle.dat"));
        EXPECT_EQ(left.size(), c.storedBefore ? kShort : 0);
        EXPECT_EQ(File(QStringLiteral("qz7.tmp")).split('\n').value(21), QByteArray(c.owed ? c.owed : ""));

        // The restart ends what was left and nothing twice.
        sim.SetLineHandler({});
        QProcess second;
        ASSERT_NO_FATAL_FAILURE(ExpectRestartEndsTheLotOnce(second));
    }
}

TEST_F(LotRoadCrash, StoppedAfterACompleteEndOfLotStoresNoSecondLotAtTheRestart)
{
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"killed", SIGKILL}, {"closed by the system", SIGTERM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareWorkingLot();
        QProcess first;
        Launch(first);
        ASSERT_TRUE(WaitFor([&] { return Count("A") >= 2; })) << "the program polls the unit";
        sim.SetState(5);
        // The end of lot done: stored, zeroed and the run state written after the zeroing.
        ASSERT_TRUE(WaitFor([&] {
            return Count("v1") == 1 && Count("v2") == 2 &&
                   File(QStringLiteral("qz7.tmp")).split('\n').value(21) == "archiviata\r";
        }));
        ::kill(pid_t(first.processId()), c.signal);
        ASSERT_TRUE(first.waitForFinished(10000));
        ASSERT_EQ(File(QStringLiteral("bolle.dat")).size(), kShort);

        // Started again while the unit still shows the end of that lot.
        sim.ClearLog();
        QProcess second;
        Launch(second);
        ASSERT_TRUE(WaitFor([&] { return Count("A") >= 4; }));
        EXPECT_EQ(File(QStringLiteral("bolle.dat")).size(), kShort);
        EXPECT_EQ(Count("v2"), 0u);
        EXPECT_EQ(Count("v1"), 0u);
        second.kill();
        second.waitForFinished(10000);
    }
}

}  // namespace
