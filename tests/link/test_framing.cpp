#include "OpenLinkTest.h"
#include "PortMarker.h"
#include "ScaledClock.h"
#include "SimClock.h"
#include "SwitchableClock.h"
#include "cQZ98TestAccess.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"

#include <atomic>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kTareCommand = QStringLiteral("-300504007\r");  // ten characters and the CR

class FramingTest : public OpenLinkTest {
protected:
    // The bytes the unit received: everything the link wrote before a marker sent after them.
    // drainEcho: the unit echoes the marker, and the echo is read back before the link reads again.
    std::string Settled(bool drainEcho = false) { return SettledRaw(cQZ98TestAccess::Port(*link), sim, drainEcho); }
};

// Real time: the echo wait of a silent unit is 4.32 s, and the status poll is never repeated.
TEST_F(FramingTest, SilentUnitStatusPollCostsOneEchoWait)
{
    sim.SetSilent(true);
    const double t0 = Clock::MonotonicSeconds();
    rusage before{};
    getrusage(RUSAGE_THREAD, &before);
    EXPECT_TRUE(link->SendCommand(QStringLiteral("A\r"), 0));
    rusage after{};
    getrusage(RUSAGE_THREAD, &after);
    EXPECT_GE(Clock::MonotonicSeconds() - t0, 4.32);
    // The wait sleeps on the port until its deadline: a wait that read a byte at a time woke up
    // every few milliseconds, a thousand times.
    EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 20);
    // The cancelling CR; the command's own CR is never written. Each echo wait follows a character
    // written, so one character on the line is one wait: the poll cost a single echo wait.
    EXPECT_EQ(Settled(), "A\r");
}

// Real time: the first attempt waits 4.32 s for its first echo; none came, so the unit is taken
// to be off and the second attempt, unechoed too, ends the command. A cancelling CR after each.
TEST_F(FramingTest, SilentUnitLongCommandFailsAfterOneEchoWait)
{
    sim.SetSilent(true);
    const double t0 = Clock::MonotonicSeconds();
    EXPECT_FALSE(link->SetTareDelay(0, 5, 40, 7));
    EXPECT_GE(Clock::MonotonicSeconds() - t0, 4.32);
    EXPECT_TRUE(link->UnitSilent());
    EXPECT_EQ(Settled(), "-\r-\r");
    ASSERT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il comando di Set Delay Tara non è stato trasmesso correttamente")});
    EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
}

// Once a poll got no echo, the next ones wait only briefly for it and collect no reply; the first
// echo that comes makes the poll whole again. The unit receives the bytes of every poll.
TEST_F(FramingTest, PollsOfAnUnansweredUnitWaitOnlyBrieflyForTheEcho)
{
    SwitchableClock clock;
    sim.SetSilent(true);
    clock.SetFactor(50);  // the first poll's waits are meant to run out
    EXPECT_FALSE(link->ReadState(cQZ98::kShortReply));
    EXPECT_TRUE(link->UnitSilent());
    // Slowed tenfold, an echo wait of 4.32 s would last 43 s: only the short wait ends within 0.1 s.
    clock.SetFactor(0.1);
    for (int i = 0; i < 3; ++i) {
        const double t0 = Clock::Now();
        EXPECT_FALSE(link->ReadState(cQZ98::kShortReply));
        EXPECT_LT((Clock::Now() - t0) * Clock::kSecondsPerDay, 0.1);
        EXPECT_TRUE(link->LastStatusReply().isEmpty());
    }
    sim.SetSilent(false);
    sim.SetStatusLine("40512300170002");
    EXPECT_TRUE(link->ReadState(cQZ98::kShortReply));
    EXPECT_FALSE(link->UnitSilent());
    EXPECT_EQ(link->StateReply().Program, QStringLiteral("05"));
    clock.SetFactor(1);
    EXPECT_EQ(Settled(), "A\rA\rA\rA\rA\r");
}

// A transfer line that gets no echo at all is not repeated: the unit is off. One echoed in part
// is repeated as every command is; one echoed whole goes out as it is.
TEST_F(FramingTest, TransferLineWithoutAnyEchoIsNotRepeated)
{
    SimClock clock{sim};  // the waits for the withheld echoes end at once
    const QString line = QStringLiteral("G0105") + QString(30, QLatin1Char('0')) + QLatin1Char('\r');
    sim.SetSilent(true);
    EXPECT_EQ(link->SendLine(line), cQZ98::LineResult::NoEcho);
    EXPECT_TRUE(link->UnitSilent());
    sim.SetSilent(false);
    EXPECT_EQ(Settled(), "G\r");

    sim.ClearLog();
    sim.DropEchoAt(4, 5);
    EXPECT_EQ(link->SendLine(line), cQZ98::LineResult::Failed);
    EXPECT_FALSE(link->UnitSilent());
    EXPECT_EQ(Settled(), "G010\rG010\rG010\rG010\rG010\r");

    sim.ClearLog();
    EXPECT_EQ(link->SendLine(line), cQZ98::LineResult::Sent);
    EXPECT_EQ(Settled(), line.toStdString());
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(FramingTest, EchoFailureRepeatsOnlyWithTwoCharactersBehind)
{
    SimClock clock{sim};  // the wait for the missing echo ends at once, the others run in real time
    struct Case {
        int position;      // character whose echo is missing, once
        bool wrongByte;    // echoed as another byte instead of not at all
        std::string wire;  // what the unit receives
    } cases[] = {
        // Position 10 is the last character before the CR: the command ends with true, no repeat.
        {10, false, "-300504007\r"},
        // Position 9 still has two characters behind it: cancelled and repeated from the start.
        {9, false, "-30050400\r-300504007\r"},
        {2, true, "-3\r-300504007\r"},
        {1, false, "-\r-300504007\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        sim.ClearLog();
        if (c.wrongByte)
            sim.WrongEchoAt(c.position, 1);
        else
            sim.DropEchoAt(c.position, 1);
        EXPECT_TRUE(link->SendCommand(kTareCommand, 0));
        EXPECT_EQ(Settled(), c.wire);
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(FramingTest, CommandsOfOneOrTwoCharactersAreNeverRepeated)
{
    ScaledClock fast(50);  // a silent unit: every wait is meant to run out
    sim.SetSilent(true);
    for (const QString& text :
         {QStringLiteral("A\r"), QString(QChar(27)), QStringLiteral("\x1b\r"), QStringLiteral(">")}) {
        sim.ClearLog();
        EXPECT_TRUE(link->SendCommand(text, 0));
        EXPECT_EQ(Settled(), std::string(1, char(text.at(0).unicode())) + "\r");
    }
}

TEST_F(FramingTest, StrayBytesBeforeTheEchoAreDropped)
{
    SwitchableClock clock;
    clock.SetFactor(0.1);  // the reply wait is meant to be met: slowed, a busy machine cannot use it up
    sim.SetStatusLine("40512300170002");
    sim.StrayBeforeEcho("x\r9");
    ASSERT_TRUE(link->ReadState(cQZ98::kShortReply));
    EXPECT_EQ(link->StateReply().State, QStringLiteral("4"));
    EXPECT_EQ(link->StateReply().Program, QStringLiteral("05"));
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"A"});
}

TEST_F(FramingTest, EchoModesOneAndTwo)
{
    SwitchableClock clock;
    // Mode 2 writes without looking at any echo.
    EXPECT_TRUE(link->SendCommand(QStringLiteral("Z\r"), 2));
    EXPECT_EQ(Settled(true), "Z\r");
    // Mode 1 waits for the whole line back; this unit does not echo the CR, so the check fails:
    // a cancelling CR follows and the command still ends with true. The wait is meant to run out.
    sim.ClearLog();
    clock.SetFactor(50);
    EXPECT_TRUE(link->SendCommand(QStringLiteral("O1\r"), 1));
    clock.SetFactor(1);
    EXPECT_EQ(Settled(true), "O1\r\r");
    // With the whole line echoed (CR included) mode 1 succeeds without the cancelling CR.
    sim.ClearLog();
    sim.SetLineHandler([this](const std::string& line) -> std::optional<std::string> {
        if (line == "O2")
            sim.SendRaw("\r");
        return std::nullopt;
    });
    // The command ends as soon as the echo is whole, not when its wait runs out: on a clock slowed
    // tenfold the wait is 43 s, so only a command that waited it out comes near its 4.32 s.
    clock.SetFactor(0.1);
    const double t0 = Clock::Now();
    EXPECT_TRUE(link->SendCommand(QStringLiteral("O2\r"), 1));
    EXPECT_LT(Clock::Now() - t0, cQZ98::kEcho * Clock::kLinkUnit);
    clock.SetFactor(1);
    EXPECT_EQ(Settled(), "O2\r");
}

TEST_F(FramingTest, EmptyCommandWritesNothing)
{
    EXPECT_TRUE(link->SendCommand(QString(), 0));
    EXPECT_EQ(Settled(), "");
}

TEST_F(FramingTest, SplitReplyIsJoinedAndReplyWithoutFinalCrFails)
{
    // The polls run on a clock slowed tenfold: their waits are meant to be met, or to be measured,
    // and a busy machine cannot use them up on its own. The moment the unit has the line is kept.
    SwitchableClock clock;
    clock.SetFactor(0.1);
    std::atomic<double> lineAt{0};
    sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
        if (line == "A")
            lineAt = Clock::Now();
        return std::nullopt;
    });

    // A pause of 100 ms inside the reply is well within the reply wait.
    sim.SetStatusLine("40512300170002");
    sim.SplitNextReply(6, 100);
    ASSERT_TRUE(link->ReadState(cQZ98::kShortReply));
    EXPECT_EQ(link->StateReply().BadCups, QStringLiteral("0002"));

    // The CR never comes: the poll fails silently and keeps what it collected. It gives up after
    // its pause and 432 ms of reply wait, before 800 ms have passed: a CR 800 ms late misses it.
    sim.SetStatusLine("1000000000000X");
    sim.LateReplyCR(-1);
    const double t0 = Clock::Now();
    EXPECT_FALSE(link->ReadState(cQZ98::kShortReply));
    const double end = Clock::Now();
    EXPECT_GE(end - t0, (cQZ98::kPause + cQZ98::kShortReply) * Clock::kLinkUnit);
    EXPECT_LT(end - lineAt, 800e-3 / Clock::kSecondsPerDay);
    EXPECT_EQ(link->LastStatusReply(), QStringLiteral("1000000000000X"));
    EXPECT_EQ(link->StateReply().State, QStringLiteral("4"));  // the last good state is kept
    EXPECT_TRUE(messages.Entries().empty());

    // A CR that comes 800 ms late is within the 4.32 s of the totals (at the real rate).
    clock.SetFactor(1);
    sim.LateReplyCR(800);
    EXPECT_TRUE(link->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2")));
}

TEST_F(FramingTest, ReplyCountsOnlyWhenCrIsTheLastByte)
{
    // A CR followed by more bytes in the same burst does not end the reply; no later CR comes.
    sim.LateReplyCR(-1);
    sim.SetLineHandler([](const std::string& line) -> std::optional<std::string> {
        if (line == "A")
            return std::string("40512300170002\rXY");
        return std::nullopt;
    });
    EXPECT_FALSE(link->ReadState(cQZ98::kShortReply));
    EXPECT_EQ(link->LastStatusReply(), QStringLiteral("40512300170002\rXY"));
}

TEST_F(FramingTest, DelayEndsOnTimeAcrossMidnight)
{
    // One second before midnight, a wait of 1200 units (1.0368 s) runs into the next day. The clock
    // runs at a quarter of the real rate, so the bound on the link's time leaves a busy machine
    // almost four real seconds.
    const double beforeMidnight = 46000.0 + 1.0 - 1.0 / Clock::kSecondsPerDay;
    SwitchableClock clock(beforeMidnight);
    clock.SetFactor(0.25);
    const double t0 = Clock::Now();
    link->Delay(1200);
    const double after = Clock::Now();
    EXPECT_GT(after, 46001.0);
    EXPECT_GE((after - t0) * Clock::kSecondsPerDay, 1.0368);
    EXPECT_LT((after - t0) * Clock::kSecondsPerDay, 2.0);
}

TEST(TraceLog, AppendsOnlyToAnExistingFile)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    cQZ98 link(1, 19200);
    link.AppendTraceLog(QStringLiteral("O0001\r"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("oscilloscopio.log")));

    QFile f(QStringLiteral("oscilloscopio.log"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("start|");
    f.close();
    link.AppendTraceLog(QStringLiteral("O0001 è\r"));
    link.AppendTraceLog(QStringLiteral("O0002\r"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("start|O0001 \xE8\rO0002\r"));
    f.close();
    QDir::setCurrent(old);
}

}  // namespace
