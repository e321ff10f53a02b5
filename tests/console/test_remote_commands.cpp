// The remote-control server's commands that act: the remote tests against the simulated unit,
// the weight factors and the configuration, reload and reset, and what is refused and when.
#include "FormControl.h"
#include "RemoteFixture.h"
#include "SimClock.h"
#include "SimLink.h"
#include "TMainTestAccess.h"
#include "setup/TTestCelle.h"
#include "setup/TTestMem.h"
#include "setup/TTestOscilloscopio.h"
#include "storage/MachineConfigFile.h"
#include "storage/ProgramsFile.h"
#include "storage/TextHelpers.h"

#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QTextEdit>

namespace {

using L = QStringList;

// Each test drives the whole path: a client's Say sends a line and collects the replies, the
// console acts, and the simulated unit records what reached it. So most tests check three sides
// together: the reply at the client, LoopMode and RemoteMode in the console, and the exact lines
// or bytes at the unit.
class RemoteCommands : public RemoteFixture {
protected:
    // True only with both menus enabled; one disabled menu is enough to make it false.
    bool MenusEnabled() const
    {
        return Control<QMenu>(*main, "Lavorazione")->menuAction()->isEnabled() &&
               Control<QMenu>(*main, "Assistenza1")->menuAction()->isEnabled();
    }
    // Ticks until the condition holds; the replies go out between the ticks.
    bool TickUntil(const std::function<bool()>& condition)
    {
        // The condition is tested before each tick, so nothing is ticked when it already holds.
        // The limit is 500 rounds of 2 ms sleep, so a condition that never comes costs at least
        // one second.
        for (int i = 0; i < 500 && !condition(); ++i) {
            TMainTestAccess::Timer1Timer(*main);
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        // Asked once more, so that a condition met by the very last tick still counts.
        return condition();
    }
    // The 65 characters of "set_cfg=" for lines 3, 12 exits, tare delay 100, 250 cups, zero phase 33,
    // clockwise, magnet mode m, ports 2 and 0, opening 15, windows 10-13 / 50-53, distances 1 to 16.
    static QString Fields(QChar magnet = QLatin1Char('3'))
    {
        QString f = QStringLiteral("312100250331") + magnet + QStringLiteral("2015") + QStringLiteral("10111213") +
                    QStringLiteral("50515253");
        // Two characters for each distance: 16 x 2 = 32, which brings the 33 before them to 65.
        for (int e = 1; e <= 16; ++e)
            f += PadLeft(QString::number(e), 2);
        return f;
    }
    // The unit working program 7, which the store holds; the server on and a client logged in.
    RemoteClient& LoggedInOnProgram7()
    {
        // The unit must already be on program 7 when the console starts, because that is where the
        // console takes its current program number from. StoreProgram works on the state of main
        // and so comes after StartServer.
        UnitSim::Machine machine;
        machine.state = 4;
        machine.program = 7;
        sim.SetMachine(machine);
        StartServer();
        StoreProgram(7);
        return LoggedIn();
    }
    // A logged-in client's command to a unit that has fallen silent: its reply, and the loop left
    // polling with no remote test.
    void ToASilentUnit(const QString& command, const L& reply)
    {
        StartServer();
        RemoteClient& c = LoggedIn();
        // Silenced only after start-up and login, so that the command under test is what meets the
        // silence.
        sim.SetSilent(true);
        EXPECT_EQ(c.Say(command), reply);
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
        EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
    }
    // The second line of the reply, after the title. With a shorter reply value(1) gives an empty
    // string instead of reading past the end.
    QString ConfigReply(RemoteClient& c) { return c.Say(QStringLiteral("req_cfg")).value(1); }
    void StoreProgram(int n)
    {
        TProgramRecord p;
        p.ProgramName = QStringLiteral("PESCHE");
        // Sixteen weights, index 0 included, against fifteen names: 80 at 0, 90 at 1, up to 230 at
        // 15.
        for (int i = 0; i <= 15; ++i)
            p.GradeWeights[size_t(i)] = 80 + 10 * i;
        for (int g = 1; g <= 15; ++g) {
            p.GradeNames[size_t(g)] = QStringLiteral("C%1").arg(g);
            p.PackWeights[size_t(g)] = QStringLiteral("000000");
            p.PackCounts[size_t(g)] = QStringLiteral("000000");
            p.PackTypes[size_t(g)] = QStringLiteral("Alternato");
        }
        // SaveProgramToFile takes the program from the console's state, so the record is put there
        // for the save and the previous one put back. The running program is thus unchanged and
        // only the store gains program n.
        const TProgramRecord kept = TMainTestAccess::State(*main).Program;
        TMainTestAccess::State(*main).Program = p;
        QString error;
        ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), n, &error)) << error.toStdString();
        TMainTestAccess::State(*main).Program = kept;
    }
};

// A remote test belongs to the console and not to the connection that started it: any logged-in
// client can read it and stop it.
TEST_F(RemoteCommands, RemoteCellTestFillsTheCellFormAndSurvivesTheClientsDisconnect)
{
    StartServer();
    // Six cells are set but the reply to the empty line carries only the first four, so 0 and 9
    // must not show up.
    sim.Procedures().SetCells({12, 300, 7, 4444, 0, 9});
    RemoteClient& c = LoggedIn();
    EXPECT_EQ(c.Say(QStringLiteral("test_celle")), (L{QStringLiteral("TEST CELLE"), QStringLiteral("OK")}));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::CellTest);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::CellTest);
    // The empty line answers from the form, so the form has to be filled before it is asked. Cell
    // 4 is waited for because it is the last one the reply uses.
    ASSERT_TRUE(
        TickUntil([&] { return TMainTestAccess::Forms(*main).TestCelle->CellText(4) == QLatin1String("4444"); }));
    EXPECT_EQ(c.Say(QString()), (L{QStringLiteral("0012 0300 0007 4444 "), QStringLiteral("OK")}));
    // The port is the test's: no other remote test, no poll.
    for (const QString& other : {QStringLiteral("test_celle"), QStringLiteral("test_netto"),
                                 QStringLiteral("test_tara"), QStringLiteral("test_osc 1300")})
        EXPECT_EQ(c.Say(other), L{QStringLiteral("ERRORE")}) << other.toStdString();
    // A poll would have added A, a tare test R, a stored test S and a trace an O line. Only the
    // cell test's own request may be there.
    for (const auto& line : sim.Lines())
        EXPECT_EQ(line, "Q");

    // The client goes; the test goes on and another client ends it.
    c.Socket().disconnectFromHost();
    // The server notices the disconnect through the event loop; checked earlier, the mode would
    // prove nothing. An orderly disconnect leaves the test running, while a reset connection ends
    // it, as the tests of the server's bounds show.
    ASSERT_TRUE(PumpUntil([&] { return main->Remote().Connections.empty(); }));
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::CellTest);
    // New values, so that the form can only match if the loop is still reading the cells and not
    // just showing the old frame.
    sim.Procedures().SetCells({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(
        TickUntil([&] { return TMainTestAccess::Forms(*main).TestCelle->CellText(4) == QLatin1String("0004"); }));
    RemoteClient& next = LoggedIn();
    EXPECT_EQ(next.Say(QString()), (L{QStringLiteral("0001 0002 0003 0004 "), QStringLiteral("OK")}));
    // Stopped by a client that did not start it.
    EXPECT_EQ(next.Say(QStringLiteral("stop")), (L{QStringLiteral("STOP TEST CELLE"), QStringLiteral("OK")}));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
    // The empty line is a command only while a remote test is recorded; after the stop it is
    // refused like an unknown word.
    EXPECT_EQ(next.Say(QString()), L{QStringLiteral("Unknown command..")});
    // Cleared so that the count sees only the poll that follows the test.
    sim.ClearLog();
    NextPoll();
    EXPECT_EQ(Count("A"), 1u);
}

TEST_F(RemoteCommands, WithTheUnitOffTheTestsSayItAndSendNothing)
{
    StartServer();
    // Only the console's flag is turned off; the simulator is still there and would record
    // anything sent, which is what the check for no lines at the end relies on.
    TMainTestAccess::SetControlUnitOn(*main, false);
    RemoteClient& c = LoggedIn();
    const QString off = QStringLiteral("Centralina non collegata");
    EXPECT_EQ(c.Say(QStringLiteral("test_tara")), (L{QStringLiteral("TARA CELLE"), off, QStringLiteral("OK")}));
    EXPECT_EQ(c.Say(QStringLiteral("test_netto")), (L{QStringLiteral("TEST NETTO"), off, QStringLiteral("OK")}));
    EXPECT_EQ(c.Say(QStringLiteral("test_osc 1300")), (L{QStringLiteral("TEST OSC"), off, QStringLiteral("OK")}));
    // mid(1) leaves out the line that the memo already holds. Only the trace writes to the memo;
    // the tare and net tests add nothing.
    EXPECT_EQ(MemoLines().mid(1),
              (L{QStringLiteral("oscilloscopio remoto avviato.. attendere"), QStringLiteral("valore trigger=1300")}));
    // These three leave no remote mode behind when the unit is off, unlike the cell test below.
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);

    // The cell test is recorded all the same: the empty line gives what the form shows.
    for (size_t i = 1; i <= 4; ++i)
        Control<QLabel>(TMainTestAccess::Forms(*main).TestCelle, QStringLiteral("Cella%1").arg(i))
            ->setText(QStringLiteral("000%1").arg(i));
    EXPECT_EQ(c.Say(QStringLiteral("test_celle")), (L{QStringLiteral("TEST CELLE"), off, QStringLiteral("OK")}));
    // The mode is set although the loop stays on Poll: LoopMode and RemoteMode can differ here,
    // and it takes a stop to clear the remote one.
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::CellTest);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_EQ(c.Say(QString()), (L{QStringLiteral("0001 0002 0003 0004 "), QStringLiteral("OK")}));
    EXPECT_EQ(c.Say(QStringLiteral("stop")), (L{QStringLiteral("STOP TEST CELLE"), QStringLiteral("OK")}));
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
    EXPECT_TRUE(sim.Lines().empty());
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteCommands, TareTestRepliesTheFirstFourTaresOrNothingWhenTheReplyIsWrong)
{
    StartServer();
    sim.Procedures().SetCellTares({12, 0, 7, 300, 0, 44});
    RemoteClient& c = LoggedIn();
    EXPECT_EQ(c.Say(QStringLiteral("test_tara")),
              (L{QStringLiteral("TARA CELLE"), QStringLiteral("0012 0000 0007 0300 "), QStringLiteral("OK")}));
    // All six tares are stored, though the client is shown four.
    EXPECT_EQ(TMainTestAccess::CellValues(*main).Celle[6], QStringLiteral("0044"));
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"R"});
    sim.Procedures().WrongLengthCellReply(10);
    // A reply of the wrong length leaves out the line of values but still ends in OK, so the
    // missing line is all the client has to tell by.
    EXPECT_EQ(c.Say(QStringLiteral("test_tara")), (L{QStringLiteral("TARA CELLE"), QStringLiteral("OK")}));
    // The stored tares are still those of the good reply; the wrong one has overwritten nothing.
    EXPECT_EQ(TMainTestAccess::CellValues(*main).Celle[1], QStringLiteral("0012"));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
}

TEST_F(RemoteCommands, StoredTestRunsUntilStopAndReturnsTheNetValues)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    EXPECT_EQ(c.Say(QStringLiteral("test_netto")),
              (L{QStringLiteral("TEST NETTO"), QStringLiteral("L1 L2 L3 L4"), QStringLiteral("OK")}));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::StoredTest);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::StoredTest);
    EXPECT_FALSE(MenusEnabled());
    // One frame at a time: frames that reach the PC in one read give the reader only one of them.
    QString expected;
    // Each round computes the net value the next frame should carry, has the unit send that one
    // frame, and ticks until the form shows it. The next frame goes out only after that.
    for (int n = 1; n <= 4; ++n) {
        // The net weight is the four characters from index 10 of the S frame. Going through toInt
        // and PadLeft gives it the same form as the text on the screen.
        const QString net = PadLeft(
            QString::number(QString::fromStdString(sim.Procedures().Frame('S', "", n)).mid(10, 4).toInt()), 4);
        sim.Procedures().EmitFrames(1);
        ASSERT_TRUE(TickUntil([&] { return TMainTestAccess::Forms(*main).TestMem->NetText(int(n)) == net; })) << n;
        // Every value is followed by a blank, the last one included, as in the reply.
        expected += net + QLatin1Char(' ');
    }
    EXPECT_EQ(c.Say(QString()), (L{expected, QStringLiteral("OK")}));
    EXPECT_EQ(c.Say(QStringLiteral("stop")), (L{QStringLiteral("STOP TEST CELLE"), QStringLiteral("OK")}));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
    EXPECT_TRUE(MenusEnabled());
    // S and a carriage return start the test, ESC and a carriage return stop it. Comparing all the
    // bytes also proves that no poll slipped in between.
    EXPECT_EQ(SettledBytes(sim), "S\r\x1b\r");
}

TEST_F(RemoteCommands, AStoredTestThatDoesNotStartLeavesTheLoopPolling)
{
    SimClock clock(sim);
    // The line "L1 L2 L3 L4", which follows the title when the test starts, is missing here; the
    // closing OK is the same in both cases.
    ToASilentUnit(QStringLiteral("test_netto"), L{QStringLiteral("TEST NETTO"), QStringLiteral("OK")});
    // The link's own messages are on the PC, not at the client.
    EXPECT_FALSE(messages.Texts(MessageKind::Error).empty());
    sim.SetSilent(false);
    // The menus come back at the next tick with the unit answering.
    Ticks(1);
    EXPECT_TRUE(MenusEnabled());
}

// A trace start whose echo does not come is a failed start: the client is told, no reader runs and
// the loop goes back to polling.
TEST_F(RemoteCommands, ATraceThatDoesNotStartIsRefusedAndLeavesTheLoopPolling)
{
    SimClock clock(sim);
    ToASilentUnit(QStringLiteral("test_osc 1300"), L{QStringLiteral("TEST OSC"), QStringLiteral("ERRORE")});
    EXPECT_EQ(TMainTestAccess::Forms(*main).TestOscilloscopio->Running(), 0);
    EXPECT_FALSE(main->UnitLink()->ReaderRunning());
    EXPECT_TRUE(Told(QStringLiteral("Il comando di traccia grafica non è stato inviato correttamente")));
    // The start command with its carriage return, then one more carriage return. No ESC follows,
    // as it does when a running trace is stopped.
    EXPECT_EQ(SettledBytes(sim), "O1300\r\r");
    sim.SetSilent(false);
    // Cleared before the poll, or the bytes of the failed start would still be in the log.
    sim.ClearLog();
    NextPoll();
    // The start without echo took the unit to be off: the poll may end before the unit has read it.
    SettledBytes(sim);
    EXPECT_EQ(Count("A"), 1u);
    EXPECT_TRUE(MenusEnabled());
}

TEST_F(RemoteCommands, RemoteTraceStartsWithACheckedArgumentAndStopsOnStop)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    const QString memo = Control<QTextEdit>(*main, "Memo1")->toPlainText();
    // The first digit is the line, so 7 and 0 are refused, as are a missing threshold and a
    // character that is not a digit. An ESC let through would reach the unit as its stop byte. The
    // literal is split after \x1b because 3 and 0 are hexadecimal digits too and would be read as
    // part of the escape.
    for (const QString& bad : {QStringLiteral("test_osc "), QStringLiteral("test_osc 7300"),
                               QStringLiteral("test_osc 0300"), QStringLiteral("test_osc 1"),
                               QStringLiteral("test_osc 1\x1b"
                                              "30"),
                               QStringLiteral("test_osc 13 00"), QStringLiteral("test_osc x1300")}) {
        EXPECT_EQ(c.Say(bad), L{QStringLiteral("ERRORE")}) << bad.toStdString();
    }
    // A bad argument is refused before anything happens: no memo line and nothing sent to the
    // unit.
    EXPECT_EQ(Control<QTextEdit>(*main, "Memo1")->toPlainText(), memo);
    EXPECT_TRUE(sim.Lines().empty());

    // What follows the number is dropped. The unit gets 11000 whole, while the memo line shows
    // only its first four characters, 1100.
    EXPECT_EQ(c.Say(QStringLiteral("test_osc 11000 e oltre")), (L{QStringLiteral("TEST OSC"), QStringLiteral("OK")}));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Oscilloscope);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::Oscilloscope);
    EXPECT_FALSE(MenusEnabled());
    EXPECT_EQ(sim.Procedures().Running(), 'O');
    EXPECT_EQ(sim.Procedures().Argument(), "11000");
    EXPECT_EQ(MemoLines().mid(1),
              (L{QStringLiteral("oscilloscopio remoto avviato.. attendere"), QStringLiteral("valore trigger=1100")}));
    // A trace already running refuses a second one, even with a good argument.
    EXPECT_EQ(c.Say(QStringLiteral("test_osc 1300")), L{QStringLiteral("ERRORE")});
    // The empty line in a remote trace says nothing but OK.
    EXPECT_EQ(c.Say(QString()), L{QStringLiteral("OK")});

    // The reply names the cell test whichever remote test is stopped; clients see the same title
    // for all of them.
    EXPECT_EQ(c.Say(QStringLiteral("stop")), (L{QStringLiteral("STOP TEST CELLE"), QStringLiteral("OK")}));
    EXPECT_EQ(MemoLast(), QStringLiteral("stop oscilloscopio remoto.."));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
    EXPECT_TRUE(MenusEnabled());
    // A trace is stopped by ESC alone, without the carriage return that ends the stored test.
    EXPECT_EQ(SettledBytes(sim), "O11000\r\x1b");
}

TEST_F(RemoteCommands, TheLoopSendsEachTraceFrameOfARemoteOscilloscopeAsTwoLines)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    ASSERT_EQ(c.Say(QStringLiteral("test_osc 2300")), (L{QStringLiteral("TEST OSC"), QStringLiteral("OK")}));
    TTestOscilloscopio& form = *TMainTestAccess::Forms(*main).TestOscilloscopio;
    EXPECT_EQ(form.Running(), 1);
    // Copied before any frame arrives, to be compared with the chart after the two frames.
    const QList<QPointF> chart = form.Series(0)->points();
    for (int index = 1; index <= 2; ++index) {
        sim.Procedures().EmitFrames(1);
        const QString frame = QString::fromStdString(sim.Procedures().Frame('O', "2300", index));
        QString on1 = QStringLiteral("ON1 ");
        QString on2 = QStringLiteral("ON2 ");
        // Samples of four characters start at index 13: sample 1 is at 13, sample 50 at 209 and
        // closes ON1, sample 51 at 213 opens ON2, sample 100 at 409.
        for (int k = 1; k <= 100; ++k)
            (k <= 50 ? on1 : on2) += frame.mid(13 + 4 * (k - 1), 4) + QLatin1Char(' ');
        // Both lines are waited for before draining; otherwise the first could be taken alone and
        // the comparison would fail by chance.
        ASSERT_TRUE(TickUntil([&] { return c.Pending().size() >= 2; })) << index;
        EXPECT_EQ(c.Drain(), (L{on1, on2})) << index;
        // The form counts the cup as for its own capture; the chart is not drawn.
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Tazza"))->text(), frame.mid(1, 4));
    }
    EXPECT_EQ(form.Series(0)->points(), chart);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Oscilloscope);
    EXPECT_EQ(c.Say(QStringLiteral("stop")), (L{QStringLiteral("STOP TEST CELLE"), QStringLiteral("OK")}));
    EXPECT_EQ(form.Running(), 0);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
}

TEST_F(RemoteCommands, TraceLinesGoToTheLoggedInClientThatStartedTheTrace)
{
    StartServer();
    // The order matters: the one not logged in connects first and the starter last. A server that
    // simply took the first connection, or the first logged in, would send the lines to the wrong
    // client.
    RemoteClient& stranger = Connect();
    RemoteClient& other = LoggedIn();
    RemoteClient& starter = LoggedIn();
    ASSERT_EQ(starter.Say(QStringLiteral("test_osc 1300")).last(), QStringLiteral("OK"));
    rcTracciaGrafica record;
    QString on1 = QStringLiteral("ON1 ");
    QString on2 = QStringLiteral("ON2 ");
    // Sample i is worth 7 x i: 350 ends ON1, 357 begins ON2 and 700 ends it. Sample 101, worth
    // 707, is filled in the record but must not be sent.
    for (int i = 1; i <= 101; ++i) {
        record.Campioni[size_t(i)] = PadLeft(QString::number(i * 7), 4);
        (i <= 50 ? on1 : on2) += i <= 100 ? record.Campioni[size_t(i)] + QLatin1Char(' ') : QString();
    }
    // Waits for as many lines as expected, then takes all that came, so a line too many fails as
    // well as a wrong one.
    const auto receives = [](RemoteClient& c, const L& lines) {
        return PumpUntil([&] { return c.Pending().size() >= lines.size(); }) && c.Drain() == lines;
    };
    EXPECT_TRUE(TMainTestAccess::SendRemoteTraceLines(*main, record));
    EXPECT_TRUE(receives(starter, {on1, on2}));

    // Its client gone, the first that is logged in takes them; one that is not never does.
    starter.Socket().disconnectFromHost();
    ASSERT_TRUE(PumpUntil([&] { return main->Remote().Connections.size() == 2; }));
    EXPECT_TRUE(TMainTestAccess::SendRemoteTraceLines(*main, record));
    EXPECT_TRUE(receives(other, {on1, on2}));
    // Logged out but still connected, so with the stranger there are two connections and neither
    // may receive the trace.
    ASSERT_EQ(other.Say(QStringLiteral("exit")), L{QStringLiteral("OK")});
    EXPECT_FALSE(TMainTestAccess::SendRemoteTraceLines(*main, record));
    // With nobody to send to, the lines are dropped but the trace stays on until somebody logged
    // in stops it.
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::Oscilloscope);
    EXPECT_EQ(SayRefused(stranger, QStringLiteral("stop")), L{QStringLiteral("accesso da remoto non autorizzato")});
    // Bytes is checked for the whole session, so lines sent to the stranger at any earlier point
    // would show here too.
    EXPECT_FALSE(stranger.Bytes().contains("ON1"));
}

TEST_F(RemoteCommands, SetKappaStoresAWholeNumberAndSavesTheMachineConfiguration)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    // A copy, not a reference: it has to keep the values from before the commands.
    const TMachineConfig before = TMainTestAccess::State(*main).Machine;
    const QString cfg = QStringLiteral("c31.cfg");
    // Refused: nothing stored, nothing saved, no box.
    for (const QString& bad :
         {QStringLiteral("set_kappa 2 09x8"), QStringLiteral("set_kappa 2 -998"), QStringLiteral("set_kappa 2"),
          QStringLiteral("set_kappa 2     "), QStringLiteral("set_kappa 2 1 2 "), QStringLiteral("set_kappa 7 abcd")}) {
        EXPECT_EQ(c.Say(bad), L{QStringLiteral("ERRORE")}) << bad.toStdString();
        // There is no c31.cfg when the test begins, so its mere existence would betray a save.
        EXPECT_FALSE(dir.Exists(cfg));
    }
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.LineKappa, before.LineKappa);

    EXPECT_EQ(c.Say(QStringLiteral("set_kappa 7 0998")), (L{QStringLiteral("SET KAPPA"), QStringLiteral("OK")}));
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.LineKappa, before.LineKappa);
    EXPECT_TRUE(dir.Exists(cfg));

    EXPECT_EQ(c.Say(QStringLiteral("set_kappa 2 0998")), (L{QStringLiteral("SET KAPPA"), QStringLiteral("OK")}));
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.LineKappa[2], 998);
    // Each factor takes four places, filled with blanks on the left, and a blank after it: 998
    // comes out as " 998 ".
    EXPECT_EQ(c.Say(QStringLiteral("req_kappa")).value(1), QStringLiteral("1000  998 1000 1000 "));
    TMachineConfig read;
    QString error;
    ASSERT_TRUE(LoadMachineConfig(dir.Path(), read, &error));
    EXPECT_EQ(read.LineKappa[2], 998);
    // The string for the unit carries the new factor and keeps its suffix.
    QString string = before.MachineConfigString;
    string.replace(8 + 24 + 4, 4, QStringLiteral("0998"));
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.MachineConfigString, string);
    EXPECT_TRUE(sim.Lines().empty());
    EXPECT_TRUE(messages.Entries().empty());

    // A machine configuration that cannot be written is told on the PC and not answered as done.
    ASSERT_TRUE(QFile::remove(dir.File(cfg)));
    // A directory with the file's name makes the write fail without depending on permissions.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(cfg));
    EXPECT_EQ(c.Say(QStringLiteral("set_kappa 1 0999")), L{QStringLiteral("ERRORE")});
    EXPECT_EQ(messages.Count(MessageKind::Error), 1);
}

TEST_F(RemoteCommands, SetConfigStoresEveryFieldOnlyWhenEveryFieldIsGood)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    // The reply and the settings file as they are before the bad lines, to prove afterwards that
    // not even the good fields of a bad line were stored.
    const QString shown = ConfigReply(c);
    const QByteArray ini = File(QStringLiteral("qz8l.ini"));
    const QString good = Fields();
    ASSERT_EQ(good.size(), 65);
    const struct {
        // Each entry overwrites the good line from this position on.
        int position;  // 1-based in the fields
        QString text;
    } bad[] = {
        {1, QStringLiteral("7")},   {1, QStringLiteral("0")},   {2, QStringLiteral("31")}, {4, QStringLiteral("300")},
        {4, QStringLiteral("-10")}, {7, QStringLiteral("1x0")}, {13, QStringLiteral("5")}, {13, QStringLiteral("0")},
        {14, QStringLiteral(" ")},  {16, QStringLiteral("-1")}, {25, QStringLiteral("a")}, {64, QStringLiteral("1 ")},
    };
    for (const auto& b : bad) {
        QString fields = good;
        // The text replaces as many characters as it has, so the line stays 65 long and only the
        // value is wrong: "300" at 4 turns the tare delay 100 into 300.
        fields.replace(b.position - 1, b.text.size(), b.text);
        EXPECT_EQ(c.Say(QStringLiteral("set_cfg=") + fields), L{QStringLiteral("ERRORE")}) << fields.toStdString();
    }
    // 63 characters lack the last distance, 11 stop after the zero phase, and the last case has no
    // fields at all.
    for (const QString& shortLine : {good.left(63), good.left(11), QString()})
        EXPECT_EQ(c.Say(QStringLiteral("set_cfg=") + shortLine), L{QStringLiteral("ERRORE")});
    EXPECT_EQ(ConfigReply(c), shown);
    EXPECT_EQ(File(QStringLiteral("qz8l.ini")), ini);
    EXPECT_FALSE(dir.Exists(QStringLiteral("c31.cfg")));
    // A refused line must not make the next poll set the unit up again.
    EXPECT_FALSE(main->Link().BoardInitPending);
    EXPECT_TRUE(messages.Entries().empty());

    // Leading blanks are taken; the weight multiplier is not.
    QString fields = good;
    // " 9" takes the place of "12", so the exit count becomes 9 and the length does not change.
    fields.replace(1, 2, QStringLiteral(" 9"));
    // The 7 is a 66th character, in the place where req_cfg shows the weight multiplier. The reply
    // below still ends in 1, so it was ignored.
    EXPECT_EQ(c.Say(QStringLiteral("set_cfg=") + fields + QStringLiteral("7")),
              (L{QStringLiteral("SET_CFG"), QStringLiteral("OK")}));
    EXPECT_EQ(ConfigReply(c).toStdString(), (QStringLiteral("CFG=") + fields + QStringLiteral("1")).toStdString());
    // A reference, so that the checks after the second set_cfg read the new values through it.
    const TMachineConfig& m = TMainTestAccess::State(*main).Machine;
    EXPECT_EQ(m.LineCount, 3);
    EXPECT_EQ(m.ExitCount, 9);
    EXPECT_EQ(m.CupsPerLine, 250);
    EXPECT_EQ(m.EncoderZeroPhase, 33);
    // Magnet digit 3 is not stored as it is: it becomes activation type 1 with the three steps on.
    EXPECT_EQ(m.MagnetActivationType, 1);
    EXPECT_TRUE(main->Settings().MagnetThreeStep);
    EXPECT_EQ(main->Settings().EncoderDirection, 1);
    EXPECT_EQ(main->Settings().TareDelay, 100);
    EXPECT_EQ(m.ControlPortIndex, 2);
    EXPECT_EQ(m.ReadWindowEnd[4], 53);
    EXPECT_EQ(m.ExitDistance[16], 16);
    EXPECT_EQ(main->Link().CurrentProgramNumber, 9999);
    // Saved: the settings file and the machine configuration.
    const QByteArray saved = File(QStringLiteral("qz8l.ini"));
    EXPECT_TRUE(saved.contains("delay tara=100\r\n"));
    // The spelling is the one in the settings file, and the comparison is byte by byte.
    EXPECT_TRUE(saved.contains("rotation direction=rigth\r\n"));
    EXPECT_TRUE(saved.contains("3 step=yes\r\n"));
    // Read back from the disk into a fresh record, so it proves the file and not the state in
    // memory.
    TMachineConfig read;
    QString error;
    ASSERT_TRUE(LoadMachineConfig(dir.Path(), read, &error));
    EXPECT_EQ(read.CupsPerLine, 250);
    EXPECT_EQ(read.ExitDistance[16], 16);
    EXPECT_EQ(read.MagnetActivationType, 1);

    // The next answered poll sets the unit up with the new string and the line count.
    NextPoll();
    // The line count's command is the last of the set-up.
    ASSERT_TRUE(PumpUntil([&] { return Count("Z") == 1; }));
    EXPECT_EQ(QString::fromStdString(sim.ConfigString()), m.MachineConfigString);
    // 3 lines, 09 exits, 250 cups: the blank accepted in " 9" becomes a zero in the string for the
    // unit.
    EXPECT_TRUE(m.MachineConfigString.startsWith(QStringLiteral("309250")));
    EXPECT_FALSE(main->Link().BoardInitPending);

    // Magnet digit 2: activation type 2, three steps off.
    EXPECT_EQ(c.Say(QStringLiteral("set_cfg=") + Fields(QLatin1Char('2'))).last(), QStringLiteral("OK"));
    EXPECT_EQ(m.MagnetActivationType, 2);
    EXPECT_FALSE(main->Settings().MagnetThreeStep);
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteCommands, ReloadSendsTheRunningProgramAgainOnlyWhenItCanBeLoaded)
{
    RemoteClient& c = LoggedInOnProgram7();
    ASSERT_EQ(main->Link().CurrentProgramNumber, 7);
    EXPECT_EQ(c.Say(QStringLiteral("reload")), (L{QStringLiteral("RELOAD OK"), QStringLiteral("OK")}));
    EXPECT_EQ(MemoLast(), QStringLiteral("Ricarico programma lavorazione... attendere"));
    // The reply comes when the program is queued; its first line goes out at a tick, further down.
    // The refusals in between are therefore tested with the transfer pending.
    ASSERT_EQ(main->Transfer().SendMode, SendMode::Program);
    // While it goes out, what would change it is refused.
    const QString shown = ConfigReply(c);
    for (const QString& line :
         {QStringLiteral("reload"), QStringLiteral("set_kappa 1 0999"), QStringLiteral("set_cfg=") + Fields(),
          QStringLiteral("test_celle"), QStringLiteral("test_tara"), QStringLiteral("test_netto"),
          QStringLiteral("test_osc 1300")})
        EXPECT_EQ(c.Say(line), L{QStringLiteral("ERRORE")}) << line.toStdString();
    EXPECT_EQ(ConfigReply(c), shown);
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.LineKappa[1], 1000);
    EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
    Ticks(1);
    ASSERT_TRUE(sim.WaitForLines(1, 5000));
    // F and the program number in two digits, so 07.
    EXPECT_EQ(sim.Lines().front().substr(0, 3), "F07");
    // The transfer is cut off by hand: left on, the next reload would be refused as the one above
    // was.
    TMainTestAccess::SetSendMode(*main, SendMode::None);

    // A program number the store does not hold: nothing goes out.
    TMainTestAccess::SetCurrentProgramNumber(*main, 9999);
    // The client gets the same reply as for a good reload; that nothing was sent shows only in
    // SendMode and in the log.
    EXPECT_EQ(c.Say(QStringLiteral("reload")), (L{QStringLiteral("RELOAD OK"), QStringLiteral("OK")}));
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    EXPECT_EQ(LogTexts().last(), QStringLiteral("Ricarico remoto: programma 9999 non caricato, non trasmesso"));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteCommands, ReloadWhileARemoteTestHoldsThePortIsRefusedAndGoesOnceItEnds)
{
    RemoteClient& c = LoggedInOnProgram7();
    for (const QString& start :
         {QStringLiteral("test_celle"), QStringLiteral("test_netto"), QStringLiteral("test_osc 1300")}) {
        SCOPED_TRACE(start.toStdString());
        ASSERT_EQ(c.Say(start).last(), QStringLiteral("OK"));
        ASSERT_NE(main->Remote().RemoteMode, RemoteTest::None);
        const QString memo = Control<QTextEdit>(*main, "Memo1")->toPlainText();
        // Refused before the memo line is written and before any transfer is queued, so the
        // running test is not disturbed.
        EXPECT_EQ(c.Say(QStringLiteral("reload")), L{QStringLiteral("ERRORE")});
        EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
        EXPECT_EQ(Control<QTextEdit>(*main, "Memo1")->toPlainText(), memo);
        ASSERT_EQ(c.Say(QStringLiteral("stop")).last(), QStringLiteral("OK"));
        ASSERT_EQ(main->Remote().RemoteMode, RemoteTest::None);

        // The test over, the program goes out whole.
        sim.ClearLog();
        EXPECT_EQ(c.Say(QStringLiteral("reload")), (L{QStringLiteral("RELOAD OK"), QStringLiteral("OK")}));
        // Ticks until the transfer has ended by itself, so that the 31 lines are the whole program
        // and not a part of it.
        ASSERT_TRUE(TickUntil([&] { return main->Transfer().SendMode == SendMode::None; }));
        EXPECT_EQ(sim.Lines().size(), 31u);
        EXPECT_EQ(sim.Lines().front().substr(0, 3), "F07");
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteCommands, ResetMakesTheLoopIdentifyAndInitialiseTheUnitAgain)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    EXPECT_EQ(c.Say(QStringLiteral("resetta tutto")), (L{QStringLiteral("RESET OK"), QStringLiteral("OK")}));
    EXPECT_EQ(MemoLast(), QStringLiteral("Riavvio Centralina.. attendere"));
    EXPECT_FALSE(main->Link().ControlUnitOn);
    EXPECT_FALSE(main->Link().BoardIdentified);
    // The command itself sends nothing: it puts back the link's flags, and the next poll, finding
    // them, identifies the unit and sets it up.
    EXPECT_TRUE(main->Link().BoardInitPending);
    EXPECT_TRUE(main->Link().LineCountChanged);
    EXPECT_EQ(main->Link().CurrentProgramNumber, 9999);
    EXPECT_TRUE(sim.Lines().empty());
    NextPoll();
    EXPECT_TRUE(main->Link().ControlUnitOn);
    ASSERT_TRUE(PumpUntil([&] { return Count("Z") == 1; }));
    EXPECT_EQ(Count(">0"), 1u);
    EXPECT_EQ(sim.ConfigString(), TMainTestAccess::State(*main).Machine.MachineConfigString.toStdString());
}

// Boxes that let the test act while one is open, as the operator's screen lets remote lines in.
class ActingMessages : public RecordingMessages {
public:
    std::function<void()> OnError;
    void Error(const QString& text) override
    {
        RecordingMessages::Error(text);
        // The action is taken out before it runs, so it runs once. An error box opened by the
        // action itself is only recorded and does not start it again.
        if (auto act = std::exchange(OnError, nullptr))
            act();
    }
};

TEST_F(RemoteCommands, WhileAnEndOfLotRunsTheConfigurationIsNotChanged)
{
    SimClock clock(sim);
    StartServer();
    RemoteClient& c = LoggedIn();
    ActingMessages boxes;
    L during;
    // Sent from inside the open box, in the middle of the end of lot. If no box opened, during
    // would stay empty and the check below would fail.
    boxes.OnError = [&] { during = c.Say(QStringLiteral("set_kappa 1 0999")); };
    sim.SetSilent(true);
    main->Item(QStringLiteral("Partita1"))
        ->trigger();  // the final totals do not come: its box is open while the line arrives
    sim.SetSilent(false);
    EXPECT_EQ(during, L{QStringLiteral("ERRORE")});
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.LineKappa[1], 1000);
    // The same line is accepted once the end of lot is over, so it was the moment that was refused
    // and not the text.
    EXPECT_EQ(c.Say(QStringLiteral("set_kappa 1 0999")), (L{QStringLiteral("SET KAPPA"), QStringLiteral("OK")}));
}

}  // namespace
