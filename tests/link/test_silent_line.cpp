// The service tools' link calls on a line that may go silent: the trace start succeeds only on its
// echo and keeps the frames that follow it, the stepped cell request never waits out its echo in one
// call, the dialogs' short reads ask for no more bytes than fit in their time-out, and every command
// sent while the unit is taken to be off ends after a short wait for its first echo.
#include "ProcedureLinkTest.h"
#include "SimClock.h"
#include "SwitchableClock.h"
#include "cQZ98TestAccess.h"
#include "link/cQZ98.h"

#include <functional>
#include <string>

namespace {

using SilentLineTest = ProcedureLinkTest;

// Steps the cell request "Q" with the cell reply's time-out until it ends, at most 100 steps.
cQZ98::StepResult StepCellsToTheEnd(cQZ98& link)
{
    cQZ98::StepResult step = cQZ98::StepResult::Waiting;
    for (int i = 0; i < 100 && step == cQZ98::StepResult::Waiting; ++i)
        step = link.StepCells(QStringLiteral("Q"), cQZ98::kCellReply, 50);
    return step;
}

TEST_F(SilentLineTest, TraceStartWithoutItsEchoFails)
{
    SimClock clock(sim);
    sim.SetSilent(true);
    EXPECT_FALSE(link->StartTrace(QStringLiteral("1300")));
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link));
    EXPECT_FALSE(link->ReaderRunning());
    // The line, then the CR that cancels it.
    EXPECT_EQ(Settled(), "O1300\r\r");
    EXPECT_EQ(
        messages.Entries(),
        (std::vector<RecordingMessages::Entry>{
            {MessageKind::Beep, QString()},
            {MessageKind::Error, QStringLiteral("Il comando di traccia grafica non è stato inviato correttamente")}}));

    // A garbled echo fails the same way.
    sim.SetSilent(false);
    sim.ClearLog();
    messages.Clear();
    sim.WrongEchoAt(3);
    EXPECT_FALSE(link->StartTrace(QStringLiteral("1300")));
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link));
    EXPECT_EQ(Settled(), "O1300\r\r");
    EXPECT_EQ(messages.Count(MessageKind::Error), 1);
}

// The unit starts its trace as soon as the line is in: its first frame may come in the same read as
// the echo, or a stray byte may wait before it. The start succeeds at once, sends nothing more, and
// no frame is lost.
TEST_F(SilentLineTest, TraceStartKeepsTheFramesThatFollowItsEcho)
{
    const std::string first = procedures().Frame('O', "3050", 1);
    const std::string second = procedures().Frame('O', "3050", 2);
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::vector<std::string> frames;  // the frames the reader hands out first, in order
    };
    const std::vector<Case> cases = {
        {"echo alone", [] {}, {}},
        {"stray byte before the echo", [&] { sim.StrayBeforeEcho("7"); }, {}},
        {"first frame with the echo",
         [&] {
             sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
                 if (line == "O3050")
                     return "\r" + first;
                 return std::nullopt;
             });
         },
         {first}},
        {"two frames and half of a third with the echo",
         [&] {
             sim.SetLineHandler([&](const std::string& line) -> std::optional<std::string> {
                 if (line == "O3050")
                     return "\r" + first + "\r" + second + "\r" + second.substr(0, 100);
                 return std::nullopt;
             });
         },
         {first, second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearLog();
        messages.Clear();
        c.fault();
        ASSERT_TRUE(link->StartTrace(QStringLiteral("3050")));
        ASSERT_TRUE(cQZ98TestAccess::TraceThread(*link) && link->ReaderRunning());
        for (const std::string& frame : c.frames) {
            std::unique_ptr<rcTracciaGrafica> r = Next([&] { return link->GetTraceRecord(); });
            ASSERT_TRUE(r);
            EXPECT_EQ(r->Tazza, QString::fromStdString(frame.substr(1, 4)));
            EXPECT_EQ(r->Campioni[101], QString::fromStdString(frame.substr(413, 4)));
        }
        EXPECT_FALSE(link->GetTraceRecord());
        // No stray CR behind the line: the unit is streaming.
        EXPECT_EQ(sim.Raw(), "O3050\r");
        EXPECT_TRUE(messages.Entries().empty());
        EXPECT_TRUE(link->StopTrace());
        sim.SetLineHandler({});
    }
}

// Each step of the cell request comes back while the echo is awaited; the request ends with the
// same bytes as the blocking one.
TEST_F(SilentLineTest, SteppedCellRequest)
{
    // A unit that answers: the reply within a few steps, the cells filled.
    ASSERT_EQ(StepCellsToTheEnd(*link), cQZ98::StepResult::Replied);
    rcTestCelle cells;
    link->GetCells(cells);
    EXPECT_EQ(cells.Celle[1], QStringLiteral("0512"));
    EXPECT_EQ(cells.Celle[6], QStringLiteral("1003"));
    EXPECT_EQ(Settled(), "Q\r");

    // Silent: steps keep coming back with only "Q" on the line; leaving the request cancels it.
    sim.ClearLog();
    sim.SetSilent(true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(link->StepCells(QStringLiteral("Q"), cQZ98::kCellReply, 10), cQZ98::StepResult::Waiting);
        EXPECT_LE(cQZ98TestAccess::Port(*link).LastReadCount(), 25);
    }
    EXPECT_EQ(Settled(), "Q");
    link->CancelCells();
    EXPECT_EQ(Settled(), "Q\r");
    EXPECT_TRUE(messages.Entries().empty());
    // The next request starts afresh.
    sim.SetSilent(false);
    sim.ClearLog();
    EXPECT_EQ(StepCellsToTheEnd(*link), cQZ98::StepResult::Replied);
    EXPECT_EQ(Settled(), "Q\r");
}

TEST_F(SilentLineTest, SteppedCellRequestTimesOutAsTheBlockingOne)
{
    SimClock clock(sim);
    sim.SetSilent(true);
    cQZ98::StepResult step = cQZ98::StepResult::Waiting;
    int steps = 0;
    for (; steps < 1000 && step == cQZ98::StepResult::Waiting; ++steps)
        step = link->StepCells(QStringLiteral("Q"), 50, 10);
    EXPECT_EQ(step, cQZ98::StepResult::Failed);
    EXPECT_GT(steps, 1);
    // The echo's wait ran out: its cancelling CR, then the reply's wait; a beep and no box.
    EXPECT_EQ(Settled(), "Q\r");
    EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());

    // A reply of the wrong length beeps and leaves the cells as they were.
    sim.SetSilent(false);
    sim.ClearLog();
    procedures().WrongLengthCellReply(28);
    EXPECT_EQ(StepCellsToTheEnd(*link), cQZ98::StepResult::Failed);
    rcTestCelle cells;
    link->GetCells(cells);
    EXPECT_TRUE(cells.Celle[1].isEmpty());
    EXPECT_EQ(messages.Count(MessageKind::Beep), 2);
}

// Once the unit is taken to be off (here by a poll without echo), every command waits only briefly
// for its first echo and, with none, ends after its cancelling CR: not repeated, no reply awaited,
// the link's own message once. The unit back, the next command goes out whole.
TEST_F(SilentLineTest, CommandsWhileTheUnitIsOffEndAfterAShortEchoWait)
{
    SwitchableClock clock;
    sim.SetSilent(true);
    clock.SetFactor(50);  // the poll that finds the unit off waits out its echo
    EXPECT_FALSE(link->ReadState(cQZ98::kShortReply));
    ASSERT_TRUE(link->UnitSilent());
    Settled();
    sim.ClearLog();
    using Entry = RecordingMessages::Entry;
    const auto box = [](const char* text) {
        return std::vector<Entry>{{MessageKind::Beep, QString()}, {MessageKind::Error, QString::fromUtf8(text)}};
    };
    struct Case {
        const char* name;
        std::function<bool()> send;
        std::string wire;
        std::vector<Entry> shown;
    };
    const std::vector<Case> cases = {
        {"magnet", [&] { return link->SendSimple(QStringLiteral("U"), QStringLiteral("000")); }, "U\r",
         box("Il comando U non è andato a buon fine")},
        {"grade check", [&] { return link->SendSimple(QStringLiteral("I"), QStringLiteral("03050010")); }, "I\r",
         box("Il comando I non è andato a buon fine")},
        {"tare delay", [&] { return link->SetTareDelay(0, 5, 40, 7); }, "-\r",
         box("Il comando di Set Delay Tara non è stato trasmesso correttamente")},
        {"empty cups", [&] { return link->StartEmptyCups(QStringLiteral("050")); }, "N\r",
         box("Il comando di controllo tazze vuote non è stato inviato correttamente")},
        {"line calibration", [&] { return link->StartLineCalibration(QStringLiteral("0200")); }, "P\r",
         box("Il comando di calibrazione linee non è stato inviato correttamente")},
        {"trace", [&] { return link->StartTrace(QStringLiteral("1300")); }, "O1300\r\r",
         box("Il comando di traccia grafica non è stato inviato correttamente")},
        {"cup tares", [&] { return link->RequestCupTares(QStringLiteral("100")); }, "R\r",
         box("Il comando tara tazza non è andato a buon fine")},
        {"cell tares",
         [&] { return link->RequestCells(QStringLiteral("R"), cQZ98::kCellReply); },
         "R\r",
         {{MessageKind::Beep, QString()}}},
        {"stored test", [&] { return link->StartStoredTest(cQZ98::kStoredTestReply); }, "S\r",
         box("Il comando S non ha ricevuto una risposta corretta")},
        {"encoder test", [&] { return link->StartEncoderTest(cQZ98::kEncoderReply); }, "T\r",
         box("Il comando T non ha ricevuto una risposta corretta=\r\r")},
        {"type", [&] { return link->ReadType(cQZ98::kShortReply); }, ">\r1\r\r",
         box("Il comando di type non ha ricevuto una risposta corretta")},
        {"cup count", [&] { return link->StartCupCount(100, 10000); }, "y\r",
         box("Il comando y non è stato trasmesso correttamente")},
    };
    // Slowed tenfold, an echo wait of 4.32 s would last 43 s: only the short waits end within 0.1 s.
    clock.SetFactor(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        const double t0 = Clock::Now();
        EXPECT_FALSE(c.send());
        EXPECT_LT((Clock::Now() - t0) * Clock::kSecondsPerDay, 0.1);
        EXPECT_EQ(Settled(), c.wire);
        EXPECT_EQ(messages.Entries(), c.shown);
        EXPECT_FALSE(link->ReaderRunning());
        EXPECT_TRUE(link->UnitSilent());
        sim.ClearLog();
    }
    clock.SetFactor(1);
    sim.SetSilent(false);
    messages.Clear();
    EXPECT_TRUE(link->SendSimple(QStringLiteral("U"), QStringLiteral("000")));
    EXPECT_FALSE(link->UnitSilent());
    EXPECT_EQ(Settled(), "U000\r");
    EXPECT_TRUE(messages.Entries().empty());
}

// The dialogs read with time-outs of a few link units from their idle handlers: on a silent line no
// read may ask for more bytes than fit in that time (2 ms + 1 ms per byte).
TEST_F(SilentLineTest, ShortReadsFitTheirTimeOut)
{
    sim.SetSilent(true);
    QString reply;
    link->ReadReply(10, reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_LE(cQZ98TestAccess::Port(*link).LastReadCount(), 7);
    link->ReadReply(1, reply);
    EXPECT_EQ(cQZ98TestAccess::Port(*link).LastReadCount(), 1);
    EXPECT_TRUE(link->ReadCupCountLine(10).isEmpty());
    EXPECT_LE(cQZ98TestAccess::Port(*link).LastReadCount(), 7);

    // Bytes already waiting are taken whole however small the reads: a 600-character line.
    sim.SetSilent(false);
    const std::string line(600, '4');
    sim.SendRaw(line + "\r");
    QString got;
    for (int i = 0; i < 1000 && !got.endsWith(QLatin1Char('\r')); ++i) {
        link->ReadReply(10, reply);
        got += reply;
    }
    EXPECT_EQ(got, QString::fromStdString(line + "\r"));
}

// A unit that falls silent under a running procedure: its reader ends soon after it is asked (no
// read of it asks for more than 60 bytes, 62 ms on a silent line), and the stop still goes out as
// ESC (ESC CR for the stored test and the cup count) followed by the CR that cancels it.
TEST_F(SilentLineTest, StopsOnASilentLine)
{
    struct Case {
        const char* name;
        std::function<bool()> start;
        std::function<void()> stop;
        std::string stopBytes;
    };
    const std::vector<Case> cases = {
        {"trace", [&] { return link->StartTrace(QStringLiteral("1300")); }, [&] { link->StopTrace(); }, "\x1b\r"},
        {"empty cups", [&] { return link->StartEmptyCups(QStringLiteral("050")); }, [&] { link->StopEmptyCups(); },
         "\x1b\r"},
        {"line calibration", [&] { return link->StartLineCalibration(QStringLiteral("0200")); },
         [&] { link->StopLineCalibration(); }, "\x1b\r"},
        {"stored test", [&] { return link->StartStoredTest(cQZ98::kStoredTestReply); }, [&] { link->StopStoredTest(); },
         "\x1b\r"},
        {"encoder test", [&] { return link->StartEncoderTest(cQZ98::kEncoderReply); }, [&] { link->StopEncoderTest(); },
         "\x1b\r"},
        {"cup count", [&] { return link->StartCupCount(100, 10000); }, [&] { link->StopCupCount(); }, "\x1b\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetSilent(false);
        ASSERT_TRUE(c.start());
        const std::string started = Settled();
        sim.SetSilent(true);
        if (link->ReaderRunning()) {
            EXPECT_TRUE(WaitUntil([&] { return cQZ98TestAccess::Port(*link).LastReadCount() > 1; }));
            EXPECT_LE(cQZ98TestAccess::Port(*link).LastReadCount(), 60);
        }
        c.stop();
        EXPECT_FALSE(link->ReaderRunning());
        EXPECT_EQ(Settled(), started + c.stopBytes);
        EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
        sim.ClearLog();
    }
    // The unit back: the next command goes out whole and is answered.
    sim.SetSilent(false);
    EXPECT_TRUE(link->ReadState(cQZ98::kShortReply));
}

}  // namespace
