#include "ConsoleFixture.h"
#include "FormControl.h"
#include "LineMarker.h"
#include "ScaledClock.h"
#include "TMainTestAccess.h"
#include "cQZ98TestAccess.h"
#include "console/TFrame1.h"

#include <QDir>
#include <QThread>

namespace {

using Lines = std::vector<std::string>;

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
    EXPECT_EQ(main->Link().CurrentProgramNumber, 9999);
    EXPECT_EQ(main->Link().FirmwareVersion, QStringLiteral("-----"));
    EXPECT_EQ(Control<QTimer>(*main, "Timer1")->interval(), 100);
}

TEST_F(ConsoleFixture, SilentUnitShowsOffAndDisablesTheRunMenu)
{
    ScaledClock fast(50);
    sim.SetSilent(true);
    Start();
    NextPoll();
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    EXPECT_FALSE(main->Link().ControlUnitOn);
    Ticks(1);
    EXPECT_FALSE(Control<QMenu>(*main, "Lavorazione")->menuAction()->isEnabled());
    EXPECT_FALSE(Control<QMenu>(*main, "Assistenza1")->menuAction()->isEnabled());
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
    TMainTestAccess::SetLoopMode(*main, LoopMode::Hold);
    Ticks(24);
    EXPECT_EQ(Polls(), 2u);
}

// The board set-up values of the configuration, stated so that the lines below are literal:
// tare delay 12, FC distance 40, point gest 7, three-step magnets, clockwise encoder.
const QByteArray kEncoderIni = "[encoder]\r\nrotation direction=rigth\r\ndelay tara=12\r\ndistanza fc=40\r\n"
                               "point gest=7\r\n3 step=yes\r\n";
// "C" and the configuration string of a folder without c31.cfg.
const std::string kConfigLine = "C4151000020602060206020602060206010001000100010001000100011002020202020202020202020202"
                                "0202020202020202020202020202020202L50";

TEST_F(ConsoleFixture, FirstAnsweredPollIdentifiesAndInitialisesTheBoard)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), kEncoderIni));
    Start();
    ASSERT_EQ(kConfigLine, "C" + TMainTestAccess::State(*main).Machine.MachineConfigString.toStdString());
    const struct {
        std::string type;
        int boardType;
        const char* name;
        bool tareTable;
        Lines wire;
    } cases[] = {
        // Type 0: nothing at identification; the initialisation of state 0 without tare delay
        // and magnet type, then the configured direction.
        {"00", 0, "QZ4", false, {"A", ">0", ">1", kConfigLine, "-1"}},
        // Type 1: the tare delay with FC distance 0 and third value 94 at identification, then the
        // initialisation's own tare delay.
        {"10", 1, "QZ4mod", false, {"A", ">0", ">1", "-301200094", "-301204007", kConfigLine, "-1"}},
        // Types 2 to 4: the tare delay and the rotation read at identification; the unit reports
        // anticlockwise and is sent that direction back; then the full initialisation.
        {"11", 2, "QZ5", true, {"A", ">0", ">1", "-301204007", "-2", "-0", "-301204007", "-41", kConfigLine, "-1"}},
        {"12", 3, "QZ5-1", true, {"A", ">0", ">1", "-301204007", "-2", "-0", "-301204007", "-41", kConfigLine, "-1"}},
        {"13",
         4,
         "QZ7 6Linee",
         true,
         {"A", ">0", ">1", "-301204007", "-2", "-0", "-301204007", "-41", kConfigLine, "-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sim.ClearLog();
        sim.SetType(c.type);
        sim.SetRotation(0);
        TMainTestAccess::IdentifyBoardAgain(*main);
        NextPoll();
        ASSERT_TRUE(sim.WaitForLines(c.wire.size(), 5000));
        EXPECT_EQ(sim.Lines(), c.wire);
        EXPECT_EQ(Panel(3), QStringLiteral("0 - Accesa    "));
        EXPECT_EQ(main->Link().BoardType, c.boardType);
        EXPECT_EQ(main->Link().BoardTypeName, QString::fromLatin1(c.name));
        EXPECT_EQ(main->Item(QStringLiteral("TabellaTara1"))->isEnabled(), c.tareTable);
    }
    // In state 0 the initialisation is sent again at every poll, without a new identification.
    sim.ClearLog();
    NextPoll();
    ASSERT_TRUE(sim.WaitForLines(5, 5000));
    EXPECT_EQ(sim.Lines(), (Lines{"A", "-301204007", "-41", kConfigLine, "-1"}));
    EXPECT_EQ(LogTexts().count(QStringLiteral("init Qz5 board")), 6);
    Ticks(1);
    EXPECT_TRUE(Control<QMenu>(*main, "Lavorazione")->menuAction()->isEnabled());
}

TEST_F(ConsoleFixture, UnansweredVersionRequestBeepsAndIsAskedAgainAtTheNextPoll)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), kEncoderIni));
    Start();
    // The unit does not know the version request: its reply never ends.
    sim.SetLineHandler([this](const std::string& line) -> std::optional<std::string> {
        if (line == ">0")
            sim.LateReplyCR(-1);
        return std::nullopt;
    });
    for (int poll = 1; poll <= 2; ++poll) {
        SCOPED_TRACE(poll);
        sim.ClearLog();
        messages.Clear();
        NextPoll();
        // No type request and no set-up by type; the initialisation of a board of type 0 and no
        // rotation, since no version is known.
        ASSERT_TRUE(sim.WaitForLines(3, 5000));
        EXPECT_EQ(sim.Lines(), (Lines{"A", ">0", kConfigLine}));
        EXPECT_FALSE(main->Link().BoardIdentified);
        EXPECT_EQ(main->Link().FirmwareVersion, QStringLiteral("-----"));
        EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
        EXPECT_EQ(messages.Count(MessageKind::Error), 0);
        EXPECT_EQ(Panel(3), QStringLiteral("0 - Accesa    "));
    }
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
    EXPECT_EQ(main->Link().CurrentProgramNumber, 5);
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
    TMainTestAccess::State(*main).Machine.ArchivingEnabled = 0;
    const int states[] = {4, 4, 5, 5, 4, 5};
    std::vector<size_t> endsAfter;
    for (int s : states) {
        sim.SetState(s);
        NextPoll();
        endsAfter.push_back(Count("v2"));
    }
    // Each end reads the final totals, zeroes, and reads the zeroed counters: "v2", "v1", "v2".
    EXPECT_EQ(endsAfter, (std::vector<size_t>{0, 0, 2, 2, 2, 4}));
    EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
    EXPECT_FALSE(main->EndOfLot().EndOfLotBusy);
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
    Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "TotC3")->setText(QStringLiteral("   12345"));
    main->Item(QStringLiteral("Fine"))->trigger();
    const QByteArray state = File(QStringLiteral("qz7.tmp"));
    const QList<QByteArray> lines = state.split('\n');
    ASSERT_GE(lines.size(), 21);
    EXPECT_EQ(lines[0], QByteArray("   0\r"));  // no lot pending
    EXPECT_EQ(lines[1], QByteArray("   0\r"));  // 9999, no program known yet, is written as 0
    EXPECT_TRUE(state.contains("   12345\r\n"));
    EXPECT_EQ(TMainTestAccess::State(*main).Run.RunProgramNumber, 9999);
    EXPECT_EQ(TMainTestAccess::State(*main).Lot.LotProgramCode, QStringLiteral("9999"));
    EXPECT_EQ(TMainTestAccess::State(*main).Run.RunLotNumber, 0);
}

TEST_F(ConsoleFixture, ClosingSendsNothingToTheUnit)
{
    Start();
    NextPoll();
    sim.ClearLog();
    main->close();
    EXPECT_EQ(main->UnitLink(), nullptr);
    // Whatever the close had written would stand before the marker.
    EXPECT_EQ(MarkAndWait(sim, "MARK"), 0u);
    EXPECT_EQ(LogTexts().last(), QStringLiteral("Stop Qz8_6l"));
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off "));
    // The run state is written by Fine only.
    EXPECT_FALSE(dir.Exists(QStringLiteral("qz7.tmp")));
}

TEST_F(ConsoleFixture, OldBoardSwitch)
{
    Start({QStringLiteral("-o")});
    EXPECT_TRUE(main->Settings().OldBoardMode);
    EXPECT_FALSE(main->Item(QStringLiteral("TabellaTara1"))->isEnabled());
    EXPECT_EQ(cQZ98TestAccess::Port(*main->UnitLink()).BaudRate(), 9600);
}

TEST_F(ConsoleFixture, OldBoardSwitchOnlyAsFirstExactParameter)
{
    Start({QStringLiteral("-O"), QStringLiteral("-o")});
    EXPECT_FALSE(main->Settings().OldBoardMode);
    EXPECT_EQ(cQZ98TestAccess::Port(*main->UnitLink()).BaudRate(), 19200);
}

}  // namespace

namespace {

TEST_F(ConsoleFixture, ProgramReportedByTheUnitIsNamedFromTheProgramsFile)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("programmi.qz7"), "[lista]\r\nprog5=Mele Golden di montagna\r\nprog6=\r\n"));
    Start();
    TMainTestAccess::ShowProgramInStatusBar(*main, 5);
    EXPECT_EQ(Panel(0), QStringLiteral(" 5 - Mele Golden di "));  // the first 15 characters
    TMainTestAccess::ShowProgramInStatusBar(*main, 6);
    EXPECT_EQ(Panel(0), QStringLiteral(" 6 - ***************"));
    TMainTestAccess::ShowProgramInStatusBar(*main, 12);
    EXPECT_EQ(Panel(0), QStringLiteral("12 - ***************"));
}

}  // namespace
