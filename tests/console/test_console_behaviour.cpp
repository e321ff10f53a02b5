// Console behaviours pinned one by one, so that a change to any of them shows.
#include "ConsoleFixture.h"
#include "EditSettings.h"
#include "FormControl.h"
#include "ScaledClock.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "link/tPolling.h"
#include "platform/Clock.h"
#include "setup/TParProg.h"

#include <QTextEdit>
#include <QTreeWidget>

namespace {

class ConsoleBehaviour : public ConsoleFixture {
protected:
    // The unit works program 5, which the console already knows: no reload, no totals of its own.
    void StartWorking(int state = 4)
    {
        UnitSim::Machine m;
        m.state = state;
        m.program = 5;
        sim.SetMachine(m);
        Start();
        TMainTestAccess::SetCurrentProgramNumber(*main, 5);
        TMainTestAccess::State(*main).Machine.ArchivingEnabled = 0;
    }
};

TEST_F(ConsoleBehaviour, TheFcBlockGoesToTheMemoAndTheLog)
{
    UnitSim::Machine m;
    m.state = 1;
    m.cup = 17;
    sim.SetMachine(m);
    sim.SetFc({1, 22, 333, 4, 50});
    Start();
    EXPECT_FALSE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    NextPoll();
    EXPECT_TRUE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    EXPECT_EQ(Control<QTextEdit>(*main, "Memo1")->toPlainText(),
              QStringLiteral("ALBERO - 017\nFC - 001/022/333/004/050"));
    const QByteArray log = File(QStringLiteral("qz8_6l.log"));
    EXPECT_TRUE(log.contains(" | ALBERO - 017\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains(" | FC - 001/022/333/004/050\r\n"));
}

TEST_F(ConsoleBehaviour, NoFcBlockLeavesTheMemoHidden)
{
    Start();
    NextPoll();
    EXPECT_FALSE(Control<QTextEdit>(*main, "Memo1")->isVisibleTo(main.get()));
    EXPECT_TRUE(Control<QTextEdit>(*main, "Memo1")->toPlainText().isEmpty());
    EXPECT_FALSE(LogTexts().join(QLatin1Char('\n')).contains(QStringLiteral("ALBERO")));
}

TEST_F(ConsoleBehaviour, EachStateHasItsTextInTheStatusBar)
{
    StartWorking(0);
    const struct {
        int state;
        const char* text;
        Qt::Alignment align;
    } cases[] = {
        {0, "0 - Accesa    ", Qt::AlignLeft},     {1, "1 - Stand By", Qt::AlignLeft},
        {2, "2 - Attesa Encoder", Qt::AlignLeft}, {3, "3 - Tara iniziale", Qt::AlignLeft},
        {4, "4 - Lavorazione", Qt::AlignLeft},    {5, "5 - Fine partita", Qt::AlignLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        sim.SetState(c.state);
        NextPoll();
        EXPECT_EQ(Panel(3), QString::fromLatin1(c.text));
        EXPECT_EQ(main->StatusPanel(3)->alignment() & Qt::AlignHorizontal_Mask, c.align);
        EXPECT_EQ(main->Link().MachineState, c.state);
    }
    // A silent unit: right-aligned, without the trailing blank of start-up.
    ScaledClock fast(50);
    sim.SetSilent(true);
    NextPoll();
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    EXPECT_EQ(main->StatusPanel(3)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST_F(ConsoleBehaviour, LotDeleteIsDisabledOnlyWhileAResumedLotIsPending)
{
    Start();
    QAction* remove = main->Item(QStringLiteral("Cancella2"));
    const struct {
        bool pending;
        int number;
        bool enabled;
    } cases[] = {{true, 12, false}, {true, 0, true}, {false, 12, true}, {true, 1, false}, {false, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TMainTestAccess::SetResumeLot(*main, c.pending, c.number);
        Ticks(1);
        EXPECT_EQ(remove->isEnabled(), c.enabled);
    }
}

TEST_F(ConsoleBehaviour, TheUnitIsIdentifiedAgainWhenItComesBackFromSilence)
{
    Start();
    NextPoll();
    EXPECT_EQ(Count(">0"), 1u);
    NextPoll();
    EXPECT_EQ(Count(">0"), 1u);  // identified once while it answers
    {
        ScaledClock fast(50);
        sim.SetSilent(true);
        NextPoll();
        Ticks(1);
        // Silence clears the flag, and the cleared flag makes the next answered poll send ">0"
        // again.
        EXPECT_FALSE(main->Link().BoardIdentified);
        sim.SetSilent(false);
    }
    NextPoll();
    EXPECT_EQ(Count(">0"), 2u);
    EXPECT_TRUE(main->Link().BoardIdentified);
}

TEST_F(ConsoleBehaviour, AutomaticTotalsAtTheFirstWorkingPollThenEveryMinutesTimes44PlusOne)
{
    StartWorking(4);
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoRefreshMinutes = 1; });
    std::vector<int> readAt;
    size_t reads = 0;
    for (int poll = 1; poll <= 92; ++poll) {
        NextPoll();
        if (Count("V2") != reads) {
            reads = Count("V2");
            readAt.push_back(poll);
        }
    }
    EXPECT_EQ(readAt, (std::vector<int>{1, 46, 91}));
}

TEST_F(ConsoleBehaviour, NoAutomaticTotalsWithTheIntervalAtZeroOrOutsideWork)
{
    StartWorking(4);
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoRefreshMinutes = 0; });
    for (int poll = 1; poll <= 3; ++poll)
        NextPoll();
    EXPECT_EQ(Count("V2"), 0u);
    // Out of the working states the countdown waits.
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoRefreshMinutes = 1; });
    TMainTestAccess::SetTotalsCountdown(*main, 0);
    sim.SetState(1);
    for (int poll = 1; poll <= 3; ++poll)
        NextPoll();
    EXPECT_EQ(Count("V2"), 0u);
    EXPECT_EQ(main->Periodic().TotalsCountdown, 0);
    sim.SetState(4);
    NextPoll();
    EXPECT_EQ(Count("V2"), 1u);
    EXPECT_EQ(main->Periodic().TotalsCountdown, 44);
}

TEST_F(ConsoleBehaviour, TheRunCostIsRoundedNotCut)
{
    StartWorking(4);
    NextPoll();
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoRefreshMinutes = 0; });
    RunFigures figures = main->Figures();
    figures.CostEnabled = true;
    figures.CostPerMinute = 1;
    figures.RunCostLire = 1;
    // 10.7 minutes at 1 lira a minute: 11 lire.
    figures.RunStartMinutes = Clock::Now() * 1440.0 - 10.7;
    TMainTestAccess::SetFigures(*main, figures);
    main->Item(QStringLiteral("Totali1"))->trigger();
    EXPECT_EQ(main->Figures().RunCostLire, 11);
    // 10.3 minutes: 10.
    figures = main->Figures();
    figures.RunStartMinutes = Clock::Now() * 1440.0 - 10.3;
    TMainTestAccess::SetFigures(*main, figures);
    main->Item(QStringLiteral("Totali1"))->trigger();
    EXPECT_EQ(main->Figures().RunCostLire, 10);
}

TEST_F(ConsoleBehaviour, TheCostPerMinuteAtStartUpIsRoundedNotCut)
{
    // One person at 100 lire an hour: 1.67 lire a minute, taken as 2.
    ASSERT_TRUE(dir.Write(QStringLiteral("c31.cst"), "010001000000000000000000"));
    // The cost file has to be in place before this call, since the figures are worked out during
    // start-up.
    Start();
    EXPECT_EQ(main->Figures().RunCostLire, 2);
    EXPECT_TRUE(main->Figures().CostEnabled);
}

TEST_F(ConsoleBehaviour, ABarcodeThatArrivesIsLoggedOnce)
{
    TempDir source;
    TempDir archive;
    Start();
    // A poller that scans when the test says so, in place of the one start-up made.
    main->BarcodeThread()->RequestEnd();
    main->BarcodeThread()->wait();
    TMainTestAccess::ReplaceBarcodeThread(*main, std::make_unique<tPolling>(source.Path(), archive.Path()));
    Ticks(3);
    EXPECT_EQ(LogTexts().count(QStringLiteral("check Barcode....")), 0);
    ASSERT_TRUE(source.Write(QStringLiteral("a1.p"), "CODE0001\r\n"));
    for (int scan = 0; scan < 3 && main->BarcodeThread()->CountP() == 0; ++scan)
        main->BarcodeThread()->Scan();
    ASSERT_EQ(main->BarcodeThread()->CountP(), 1);
    Ticks(3);
    EXPECT_EQ(LogTexts().count(QStringLiteral("check Barcode....")), 1);
    EXPECT_EQ(LogTexts().count(QStringLiteral("Barcode Reading....")), 1);
    EXPECT_EQ(main->Periodic().LastBarcodeText, QStringLiteral("CODE0001"));
    ASSERT_EQ(Control<QTreeWidget>(Control<TFrame1>(*main, "Frame11"), "barcodeView")->topLevelItemCount(), 1);
    // A ".c" code: logged once more, with its own line.
    ASSERT_TRUE(source.Write(QStringLiteral("b1.c"), "CONF0002\r\n"));
    for (int scan = 0; scan < 3 && main->BarcodeThread()->CountC() == 0; ++scan)
        main->BarcodeThread()->Scan();
    ASSERT_EQ(main->BarcodeThread()->CountC(), 1);
    Ticks(3);
    EXPECT_EQ(LogTexts().count(QStringLiteral("check Barcode....")), 2);
    EXPECT_EQ(LogTexts().count(QStringLiteral("Barcode C Reading....")), 1);
}

}  // namespace
