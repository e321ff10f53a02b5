#include "ConsoleFixture.h"
#include "ScaledClock.h"
#include "TFrame1.h"

#include <QDir>
#include <QThread>

namespace {

using Lines = std::vector<std::string>;

// The lines from the first status poll on.
Lines FromFirstPoll(const Lines& all)
{
    auto it = std::find(all.begin(), all.end(), "A");
    return Lines(it, all.end());
}

TEST_F(ConsoleFixture, StartUpOnAnEmptyFolder)
{
    Start();
    const QStringList log = LogTexts();
    const QStringList expected = {QStringLiteral("execdir=") + dir.Path(), "start QZ8_6l", "load azienda datas",
                                  "check cr/LF", "create Barcode Thread"};
    QStringList seen;
    for (const QString& l : log)
        if (expected.contains(l))
            seen << l;
    EXPECT_EQ(seen, expected);
    // The files start-up creates when they are missing.
    EXPECT_EQ(File(QStringLiteral("qz8_l6.az")).size(), 96);
    EXPECT_TRUE(dir.Exists(QStringLiteral("bolle.dat")));
    EXPECT_TRUE(File(QStringLiteral("bolle.dat")).isEmpty());
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              std::vector<QString>{QStringLiteral("Bolla temporanea non presente!")});
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off "));
    EXPECT_EQ(main->CurrentProgramNumber, 9999);
    EXPECT_EQ(main->FirmwareVersion, QStringLiteral("-----"));
    EXPECT_EQ(main->Timer1->interval(), 100);
}

TEST_F(ConsoleFixture, SilentUnitShowsOffAndDisablesTheRunMenu)
{
    ScaledClock fast(50);
    sim.SetSilent(true);
    Start();
    NextPoll();
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    EXPECT_EQ(main->ControlUnitOn, 0);
    Ticks(1);
    EXPECT_FALSE(main->Lavorazione->menuAction()->isEnabled());
    EXPECT_FALSE(main->Assistenza1->menuAction()->isEnabled());
    EXPECT_TRUE(main->Item(QStringLiteral("Installazione1"))->isEnabled());
}

TEST_F(ConsoleFixture, PollsEveryTwelfthTick)
{
    Start();
    Ticks(11);
    EXPECT_EQ(Polls(), 0u);
    Ticks(1);
    EXPECT_EQ(Polls(), 1u);
    Ticks(11);
    EXPECT_EQ(Polls(), 1u);
    Ticks(1);
    EXPECT_EQ(Polls(), 2u);
    // A handler holding the port stops the poll.
    main->LoopMode = 99;
    Ticks(24);
    EXPECT_EQ(Polls(), 2u);
}

TEST_F(ConsoleFixture, FirstAnsweredPollIdentifiesAndInitialisesTheBoard)
{
    Start();
    const TMain& m = *main;
    const std::string tare = "-3" + cQZ98::TareDelayFields(m.TareDelay, m.FcDistance, m.PointGest).toStdString();
    const std::string rotation = m.EncoderDirection ? "-1" : "-0";
    const std::string magnets = m.MagnetThreeStep > 0 ? "-41" : "-40";
    struct Case {
        std::string type;
        Lines wire;
    } cases[] = {
        // Type 1: the tare delay with FC distance 0 and third value 94 at identification, then the
        // initialisation of state 0 without the magnet type.
        {"10", {"A", ">0", ">1", "-3" + cQZ98::TareDelayFields(m.TareDelay, 0, 94).toStdString(), tare, "C", rotation}},
        // Type 4: the set-up reads the rotation (the unit reports anticlockwise), then the
        // initialisation with the magnet type and the configured direction.
        {"13", {"A", ">0", ">1", tare, "-2"}},
    };
    if (m.EncoderDirection != 0)
        cases[1].wire.push_back("-0");  // the reported direction, sent back at identification
    for (const std::string& l : {tare, magnets, std::string("C"), rotation})
        cases[1].wire.push_back(l);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sim.ClearLog();
        sim.SetType(c.type);
        sim.SetRotation(0);
        main->BoardIdentified = 0;
        NextPoll();
        sim.WaitForLines(c.wire.size(), 2000);
        Lines wire = FromFirstPoll(sim.Lines());
        // The configuration string is checked on its own.
        for (std::string& l : wire)
            if (!l.empty() && l[0] == 'C')
                l = "C";
        EXPECT_EQ(wire, c.wire);
        EXPECT_EQ(sim.ConfigString(), Shared().Machine.MachineConfigString.toStdString());
        EXPECT_EQ(Panel(3), QStringLiteral("0 - Accesa    "));
        EXPECT_EQ(main->BoardType, c.type == "10" ? 1 : 4);
        EXPECT_EQ(main->BoardTypeName, c.type == "10" ? QStringLiteral("QZ4mod") : QStringLiteral("QZ7 6Linee"));
        EXPECT_EQ(main->Item(QStringLiteral("TabellaTara1"))->isEnabled(), c.type == "13");
    }
    // In state 0 the initialisation is sent again at every poll, without a new identification.
    sim.ClearLog();
    NextPoll();
    sim.WaitForLines(5, 2000);
    EXPECT_EQ(sim.Lines(), (Lines{"A", tare, magnets, "C" + Shared().Machine.MachineConfigString.toStdString(), rotation}));
    EXPECT_EQ(LogTexts().count(QStringLiteral("init Qz5 board")), 3);
    Ticks(1);
    EXPECT_TRUE(main->Lavorazione->menuAction()->isEnabled());
}

TEST_F(ConsoleFixture, NewProgramInWorkReadsTheTotalsOnce)
{
    UnitSim::Machine m;
    m.state = 4;
    m.program = 5;
    m.speed = 123;
    sim.SetMachine(m);
    Start();
    NextPoll();
    EXPECT_EQ(main->CurrentProgramNumber, 5);
    EXPECT_EQ(Count("V2"), 1u);
    EXPECT_EQ(Panel(3), QStringLiteral("4 - Lavorazione"));
    EXPECT_EQ(Panel(1), QStringLiteral("12,3 tz/s"));
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("Reload program")));
    NextPoll();
    EXPECT_EQ(Count("V2"), 1u);
}

TEST_F(ConsoleFixture, EndOfLotAfterTheFirstFiveOfEachRun)
{
    UnitSim::Machine m;
    m.program = 5;
    sim.SetMachine(m);
    Start();
    Shared().Machine.ArchivingEnabled = 0;
    const int states[] = {4, 4, 5, 5, 4, 5};
    std::vector<size_t> endsAfter;
    for (int s : states) {
        sim.SetState(s);
        NextPoll();
        endsAfter.push_back(Count("v2"));
    }
    // Each end reads the final totals, zeroes, and reads the zeroed counters: "v2", "v1", "v2".
    EXPECT_EQ(endsAfter, (std::vector<size_t>{0, 0, 2, 2, 2, 4}));
    EXPECT_EQ(main->AutoEndOfLot, 0);
    EXPECT_EQ(main->EndOfLotBusy, 0);
    // Each end zeroes the unit with "v1", never with "V1", and asks nothing.
    EXPECT_EQ(Count("v1"), 2u);
    EXPECT_EQ(Count("V1"), 0u);
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);
}

TEST_F(ConsoleFixture, FineWithTheUnitOffWritesTheRunState)
{
    ScaledClock fast(50);
    sim.SetSilent(true);
    Start();
    main->Frame11->TotC[3]->setText(QStringLiteral("   12345"));
    main->FineClick();
    const QByteArray state = File(QStringLiteral("qz7.tmp"));
    const QList<QByteArray> lines = state.split('\n');
    ASSERT_GE(lines.size(), 21);
    EXPECT_EQ(lines[0], QByteArray("   0\r"));  // no lot pending
    EXPECT_EQ(lines[1], QByteArray("   0\r"));  // 9999, no program known yet, is written as 0
    EXPECT_TRUE(state.contains("   12345\r\n"));
    EXPECT_EQ(Shared().Run.RunProgramNumber, 9999);
    EXPECT_EQ(Shared().Lot.LotProgramCode, QStringLiteral("9999"));
    EXPECT_EQ(Shared().Run.RunLotNumber, 0);
}

TEST_F(ConsoleFixture, ClosingSendsNothingToTheUnit)
{
    Start();
    NextPoll();
    sim.ClearLog();
    main->close();
    EXPECT_EQ(main->UnitLink, nullptr);
    QThread::msleep(100);
    EXPECT_EQ(sim.Raw(), "");
    EXPECT_EQ(LogTexts().last(), QStringLiteral("Stop Qz8_6l"));
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off "));
    // The run state is written by Fine only.
    EXPECT_FALSE(dir.Exists(QStringLiteral("qz7.tmp")));
}

TEST_F(ConsoleFixture, OldBoardSwitch)
{
    Start({QStringLiteral("-o")});
    EXPECT_TRUE(main->OldBoardMode);
    EXPECT_FALSE(main->Item(QStringLiteral("TabellaTara1"))->isEnabled());
    EXPECT_EQ(main->UnitLink->Port->BaudRate(), 9600);
}

TEST_F(ConsoleFixture, OldBoardSwitchOnlyAsFirstExactParameter)
{
    Start({QStringLiteral("-O"), QStringLiteral("-o")});
    EXPECT_FALSE(main->OldBoardMode);
    EXPECT_EQ(main->UnitLink->Port->BaudRate(), 19200);
}

}  // namespace

namespace {

TEST_F(ConsoleFixture, ProgramReportedByTheUnitIsNamedFromTheProgramsFile)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("programmi.qz7"),
                          "[lista]\r\nprog5=Mele Golden di montagna\r\nprog6=\r\n"));
    Start();
    main->ShowProgramInStatusBar(5);
    EXPECT_EQ(Panel(0), QStringLiteral(" 5 - Mele Golden di "));  // the first 15 characters
    main->ShowProgramInStatusBar(6);
    EXPECT_EQ(Panel(0), QStringLiteral(" 6 - ***************"));
    main->ShowProgramInStatusBar(12);
    EXPECT_EQ(Panel(0), QStringLiteral("12 - ***************"));
}

}  // namespace
