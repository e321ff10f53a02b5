// The console's guards around start-up, nested ticks, the end of lot and shut-down.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "LineMarker.h"
#include "ScaledClock.h"
#include "SwitchableClock.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "storage/RunStateFile.h"

#include <QThread>
#include <functional>

namespace {

// Messages that run a hook when a box opens, as a modal box's event loop would run the timer.
class HookedMessages : public RecordingMessages {
public:
    std::function<void(const QString&)> onBox;
    void Error(const QString& text) override
    {
        RecordingMessages::Error(text);
        if (onBox)
            onBox(text);
    }
    void Information(const QString& text) override
    {
        RecordingMessages::Information(text);
        if (onBox)
            onBox(text);
    }
};

class ConsoleFaults : public ConsoleFixture {
protected:
    HookedMessages hooked;  // installed after the fixture's recorder, so it is the one in use
};

TEST_F(ConsoleFaults, TimerStartsOnlyWhenStartUpHasFinished)
{
    std::vector<bool> activeDuringBoxes;
    hooked.onBox = [&](const QString&) { activeDuringBoxes.push_back(Control<QTimer>(*main, "Timer1")->isActive()); };
    TMainTestAccess::FormShow(*main);
    EXPECT_EQ(activeDuringBoxes, std::vector<bool>{false});  // "Bolla temporanea non presente!"
    EXPECT_TRUE(Control<QTimer>(*main, "Timer1")->isActive());
    Control<QTimer>(*main, "Timer1")->stop();
}

TEST_F(ConsoleFaults, ATickInsideALinkBoxSendsNothing)
{
    ScaledClock fast(50);
    Start();
    sim.SetSilent(true);
    TMainTestAccess::QueueKappaValues(*main, QStringLiteral("100010001000100010001000"));
    size_t bytesAtBox = 0;
    size_t bytesAfterNestedTick = 0;
    // Each count is taken at a marker, so every byte written before it has been received.
    hooked.onBox = [&](const QString&) {
        bytesAtBox = MarkAndWait(sim, "MARK1");
        TMainTestAccess::Timer1Timer(*main);  // the box's event loop fires the timer
        bytesAfterNestedTick = MarkAndWait(sim, "MARK2") - std::string("MARK1\r").size();
    };
    Ticks(1);
    EXPECT_EQ(hooked.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il comando ( non è stato trasmesso correttamente")});
    EXPECT_GT(bytesAtBox, 0u);
    EXPECT_EQ(bytesAfterNestedTick, bytesAtBox);
    EXPECT_TRUE(main->Link().KappaSendPending);  // resent at the next tick
}

TEST_F(ConsoleFaults, EndOfLotFlagsAreRestoredWhenTheFinalTotalsFail)
{
    UnitSim::Machine m;
    m.program = 5;
    m.state = 4;
    sim.SetMachine(m);
    Start();
    NextPoll();
    const int zeroesBefore = int(Count("v1") + Count("V1"));
    sim.SetState(5);
    // The final totals never complete; only their wait is hurried, after the answered poll.
    {
        SwitchableClock clock;
        sim.SetLineHandler([this, &clock](const std::string& line) -> std::optional<std::string> {
            if (line == "v2") {
                sim.LateReplyCR(-1);
                clock.SetFactor(20);
            }
            return std::nullopt;
        });
        NextPoll();
        sim.SetLineHandler(nullptr);
    }
    EXPECT_FALSE(main->EndOfLot().EndOfLotBusy);
    EXPECT_TRUE(main->EndOfLot().AutoEndOfLot);               // still pending
    EXPECT_EQ(int(Count("v1") + Count("V1")), zeroesBefore);  // the unit keeps its totals
    const auto errors = hooked.Texts(MessageKind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), QStringLiteral("Totali finali non letti: la bolla non è stata archiviata e i totali "
                                            "della centralina non sono stati azzerati."));
    // Not retried at the next poll in state 5.
    const size_t reads = Count("v2");
    NextPoll();
    EXPECT_EQ(Count("v2"), reads);
}

TEST_F(ConsoleFaults, EndOfLotWithNoProgramKnownIsNotRetried)
{
    UnitSim::Machine m;
    m.program = 0;
    m.state = 5;
    sim.SetMachine(m);
    Start();
    TMainTestAccess::SetResumeLot(*main, false, main->EndOfLot().ResumeLotNumber);
    NextPoll();  // state 5 at the first poll: the end of lot runs once
    const size_t reads = Count("v2");
    EXPECT_GE(reads, 1u);
    NextPoll();
    NextPoll();
    EXPECT_EQ(Count("v2"), reads);
    EXPECT_EQ(Count("v1"), 0u);
    EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
}

TEST_F(ConsoleFaults, BarcodeCheckIsLoggedOnlyWhenSomethingChanges)
{
    Start();
    Ticks(30);
    EXPECT_EQ(LogTexts().count(QStringLiteral("check Barcode....")), 0);
}

TEST_F(ConsoleFaults, ShutDownStopsTheTimerBeforeTheLinkCloses)
{
    Start();
    Control<QTimer>(*main, "Timer1")->start();
    main->close();
    EXPECT_FALSE(Control<QTimer>(*main, "Timer1")->isActive());
    EXPECT_EQ(main->UnitLink(), nullptr);
    TMainTestAccess::Timer1Timer(*main);  // a late tick finds no link and sends nothing
    EXPECT_EQ(sim.Raw(), "");
}

TEST_F(ConsoleFaults, RunStateProgramIsReloadedOnlyWhenItExists)
{
    // The run state names program 5, which the program list does not hold.
    TMainTestAccess::State(*main).Run.RunLotNumber = 0;
    TMainTestAccess::State(*main).Run.RunProgramNumber = 5;
    ASSERT_TRUE(SaveRunState(TMainTestAccess::State(*main)));
    UnitSim::Machine m;
    m.program = 0;
    m.state = 4;
    sim.SetMachine(m);
    Start();
    TMainTestAccess::State(*main).Programs.ProgramCount = 9;  // more programs than 5, but not program 5
    TMainTestAccess::State(*main).Programs.ProgramNumbers = {0, 1, 2, 3, 4, 6, 7, 8, 9};
    NextPoll();
    EXPECT_EQ(TMainTestAccess::State(*main).Run.RunProgramNumber, 0);
    EXPECT_FALSE(LogTexts().contains(QStringLiteral("reload Bolla (0)")));
}

TEST_F(ConsoleFaults, FineWritesTheLotThatIsReallyPending)
{
    ScaledClock fast(50);
    sim.SetSilent(true);
    Start();
    TMainTestAccess::SetResumeLot(*main, true, 12);
    TMainTestAccess::SetCurrentProgramNumber(*main, 3);
    main->Item(QStringLiteral("Fine"))->trigger();
    const QList<QByteArray> lines = File(QStringLiteral("qz7.tmp")).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray("  12\r"));
    EXPECT_EQ(lines[1], QByteArray("   3\r"));
}

TEST_F(ConsoleFaults, BootLoaderPromptInAnUnansweredPollIsLogged)
{
    Start();
    sim.SetStatusLine("$>");
    sim.LateReplyCR(-1);
    NextPoll();
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("Boot loader della centralina in attesa di firmware")));
}

}  // namespace
