// The test procedures through the simulated unit: start bytes, records reaching the getters, the
// stop sent only once the reader has ended, and the port kept to one reader.
#include "ProcedureLinkTest.h"
#include "SimClock.h"
#include "TempDir.h"
#include "cQZ98TestAccess.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"

#include <QDir>
#include <QThread>
#include <functional>
#include <thread>

namespace {

const std::string kESC = "\x1b";

using ProcedureTest = ProcedureLinkTest;

TEST_F(ProcedureTest, TraceStartRecordsAndStop)
{
    TempDir dir;
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    ASSERT_TRUE(dir.Write(QStringLiteral("oscilloscopio.log"), ""));

    ASSERT_TRUE(link->StartTrace(QStringLiteral("3050")));
    EXPECT_EQ(sim.Raw(), "O3050\r");  // written at once, its whole echo awaited once
    ASSERT_TRUE(cQZ98TestAccess::TraceThread(*link) && link->ReaderRunning());
    ASSERT_TRUE(Running('O'));
    EXPECT_EQ(procedures().Argument(), "3050");

    procedures().EmitFrames(3);
    QByteArray logged;
    for (int i = 1; i <= 3; ++i) {
        std::unique_ptr<rcTracciaGrafica> r = Next([&] { return link->GetTraceRecord(); });
        ASSERT_TRUE(r) << i;
        const QString f = Frame('O', "3050", i);
        ASSERT_EQ(f.size(), 417);
        EXPECT_EQ(r->Tazza, f.mid(1, 4));
        EXPECT_EQ(r->Minimo, f.mid(5, 4));
        EXPECT_EQ(r->Massimo, f.mid(9, 4));
        for (int k = 1; k <= 101; ++k)
            ASSERT_EQ(r->Campioni[size_t(k)], f.mid(13 + 4 * (k - 1), 4)) << k;
        EXPECT_TRUE(r->Campioni[102].isEmpty());
        logged += f.toLatin1() + '\r';
    }
    // Each record handed out appends its own frame to the trace log.
    EXPECT_EQ(dir.Read(QStringLiteral("oscilloscopio.log")), logged);

    EXPECT_TRUE(link->StopTrace());
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link));
    EXPECT_FALSE(link->GetTraceRecord());
    EXPECT_EQ(procedures().Running(), 0);
    // ESC alone: its echo was read by the stop, not by a reader (a lost echo would add a CR).
    EXPECT_EQ(Settled(), "O3050\r" + kESC);
    EXPECT_TRUE(messages.Entries().empty());

    // A second stop finds no reader: ESC all the same, false.
    EXPECT_FALSE(link->StopTrace());
    EXPECT_EQ(Settled(), "O3050\r" + kESC + kESC);
    QDir::setCurrent(old);
}

TEST_F(ProcedureTest, EmptyCupsAndLineCalibration)
{
    ASSERT_TRUE(link->StartEmptyCups(QStringLiteral("050")));
    ASSERT_TRUE(Running('N'));
    procedures().EmitFrames(2);
    for (int i = 1; i <= 2; ++i) {
        std::unique_ptr<rcCOntrolloTazzeVuote> r = Next([&] { return link->GetEmptyCupsRecord(); });
        ASSERT_TRUE(r);
        const QString f = Frame('N', "050", i);
        EXPECT_EQ(r->Linea, f.mid(1, 1));
        EXPECT_EQ(r->NTazza, f.mid(2, 4));
        EXPECT_EQ(r->Valore, f.mid(6));
        EXPECT_EQ(r->Valore.size(), 4);
    }
    link->StopEmptyCups();
    EXPECT_FALSE(cQZ98TestAccess::EmptyCupsThread(*link));
    EXPECT_FALSE(link->GetEmptyCupsRecord());
    EXPECT_EQ(Settled(), "N050\r" + kESC);
    link->StopEmptyCups();  // no reader: nothing sent
    EXPECT_EQ(Settled(), "N050\r" + kESC);

    sim.ClearLog();
    ASSERT_TRUE(link->StartLineCalibration(QStringLiteral("1000")));
    ASSERT_TRUE(Running('P'));
    procedures().EmitFrames(7);
    for (int i = 1; i <= 7; ++i) {
        std::unique_ptr<rcCalibrazioneLinee> r = Next([&] { return link->GetCalibrationRecord(); });
        ASSERT_TRUE(r);
        const QString f = Frame('P', "1000", i);
        EXPECT_EQ(r->Linea, f.mid(1, 1));
        EXPECT_EQ(r->NPass, f.mid(2, 4));
        EXPECT_EQ(r->Kappa, f.mid(6, 4));
        EXPECT_EQ(r->Peso, f.mid(10, 4));
    }
    link->StopLineCalibration();
    EXPECT_FALSE(cQZ98TestAccess::CalibrationThread(*link));
    EXPECT_FALSE(link->GetCalibrationRecord());
    EXPECT_EQ(Settled(), "P1000\r" + kESC);
    link->StopLineCalibration();
    EXPECT_EQ(Settled(), "P1000\r" + kESC);
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(ProcedureTest, StoredTestAndEncoderTest)
{
    rcTestMemorizzato line;
    link->GetStoredLine(4, line);  // no reader: the line digit and zeros
    EXPECT_EQ(line.Linea, QStringLiteral("4"));
    EXPECT_EQ(line.Netto, QStringLiteral("   0"));

    ASSERT_TRUE(link->StartStoredTest(cQZ98::kStoredTestReply));
    ASSERT_TRUE(cQZ98TestAccess::StoredTestThread(*link));
    ASSERT_TRUE(Running('S'));
    procedures().EmitFrames(6);  // one frame for each line
    for (int i = 1; i <= 6; ++i) {
        const QString f = Frame('S', "", i);
        ASSERT_EQ(f.mid(1, 1), QString::number(i));
        const auto want = [&](int from) { return QStringLiteral("%1").arg(f.mid(from, 4).toInt(), 4); };
        EXPECT_TRUE(WaitUntil([&] {
            link->GetStoredLine(i, line);
            return line.Netto == want(10);
        })) << i;
        EXPECT_EQ(line.Linea, QString::number(i));
        EXPECT_EQ(line.NTazza, want(2));
        EXPECT_EQ(line.Tara, want(6));
    }
    EXPECT_TRUE(link->StopStoredTest());
    EXPECT_FALSE(cQZ98TestAccess::StoredTestThread(*link));
    EXPECT_EQ(Settled(), "S\r" + kESC + "\r");
    EXPECT_FALSE(link->StopStoredTest());  // no reader: nothing sent
    EXPECT_EQ(Settled(), "S\r" + kESC + "\r");

    sim.ClearLog();
    ASSERT_TRUE(link->StartEncoderTest(cQZ98::kEncoderReply));
    ASSERT_TRUE(Running('T'));
    // The first frame is the start's reply: kept by the link, not shown by the getter.
    const QString first = Frame('T', "", 0);
    EXPECT_EQ(link->EncoderReply().Valore, QStringLiteral("%1").arg(first.mid(4, 4).toInt(), 4));
    rcTestEncoder v;
    link->GetEncoderValues(v);
    EXPECT_EQ(v.NGiro, QStringLiteral("   0"));
    EXPECT_EQ(v.Valore, QStringLiteral("   0"));
    procedures().EmitFrames(2);
    const QString f = Frame('T', "", 2);
    ASSERT_EQ(f.size(), 28);
    EXPECT_TRUE(WaitUntil([&] {
        link->GetEncoderValues(v);
        return v.NGiro == QStringLiteral("   2");
    }));
    EXPECT_EQ(v.Valore, QStringLiteral("%1").arg(f.mid(4, 4).toInt(), 4));
    const QString errors[] = {v.Errore1, v.Errore2, v.Errore3, v.Errore4, v.Errore5};
    for (int e = 0; e < 5; ++e)
        EXPECT_EQ(errors[e], QStringLiteral("%1").arg(f.mid(8 + 4 * e, 4).toInt(), 4)) << e;
    EXPECT_TRUE(link->StopEncoderTest());
    EXPECT_FALSE(cQZ98TestAccess::EncoderThread(*link));
    link->GetEncoderValues(v);
    EXPECT_EQ(v.NGiro, QStringLiteral("   0"));
    EXPECT_EQ(Settled(), "T\r" + kESC);
    EXPECT_FALSE(link->StopEncoderTest());
    EXPECT_EQ(Settled(), "T\r" + kESC);
    EXPECT_TRUE(messages.Entries().empty());
}

// A unit that streams at a steady rate until its ESC: the stop still gets the ESC's echo.
TEST_F(ProcedureTest, StopWhileTheUnitStreams)
{
    procedures().SetRate(50);
    ASSERT_TRUE(link->StartEmptyCups(QStringLiteral("010")));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(Next([&] { return link->GetEmptyCupsRecord(); })) << i;
    link->StopEmptyCups();
    EXPECT_EQ(procedures().Running(), 0);
    EXPECT_EQ(Settled(), "N010\r" + kESC);
    EXPECT_TRUE(messages.Entries().empty());
    // The link is free again.
    EXPECT_TRUE(link->ReadState(cQZ98::kShortReply));
}

TEST_F(ProcedureTest, StreamFaults)
{
    ASSERT_TRUE(link->StartEmptyCups(QStringLiteral("050")));
    ASSERT_TRUE(Running('N'));
    // Twenty frames in one write, a line without the letter before them, then a frame in two writes.
    procedures().LineBeforeNextFrame();
    procedures().BurstNextFrames(20);
    procedures().EmitFrames(1);
    procedures().SplitNextFrame(4, 30);
    procedures().EmitFrames(1);
    for (int i = 1; i <= 21; ++i) {
        std::unique_ptr<rcCOntrolloTazzeVuote> r = Next([&] { return link->GetEmptyCupsRecord(); });
        ASSERT_TRUE(r) << i;
        const QString f = Frame('N', "050", i);
        EXPECT_EQ(r->NTazza + r->Valore, f.mid(2)) << i;
    }
    EXPECT_EQ(procedures().FramesSent(), 21);
    link->StopEmptyCups();

    // A trace frame in two writes through a reader that reads 60 bytes at a time.
    ASSERT_TRUE(link->StartTrace(QStringLiteral("1000")));
    ASSERT_TRUE(Running('O'));
    procedures().SplitNextFrame(300, 40);
    procedures().EmitFrames(1);
    std::unique_ptr<rcTracciaGrafica> r = Next([&] { return link->GetTraceRecord(); });
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Campioni[101], Frame('O', "1000", 1).mid(413, 4));
    EXPECT_TRUE(link->StopTrace());
}

TEST_F(ProcedureTest, CellRequests)
{
    procedures().SetCells({1, 22, 333, 4444, 0, 9999});
    procedures().SetCellTares({40, 41, 42, 43, 44, 45});
    rcTestCelle cells;
    ASSERT_TRUE(link->RequestCells(QStringLiteral("Q"), cQZ98::kCellReply));
    link->GetCells(cells);
    const QString values[] = {"0001", "0022", "0333", "4444", "0000", "9999"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(cells.Celle[size_t(i)], values[i - 1]) << i;
    EXPECT_TRUE(cells.Celle[7].isEmpty());

    ASSERT_TRUE(link->RequestCells(QStringLiteral("R"), cQZ98::kCellReply));
    link->GetCells(cells);
    EXPECT_EQ(cells.Celle[1], QStringLiteral("0040"));
    EXPECT_EQ(cells.Celle[6], QStringLiteral("0045"));
    EXPECT_TRUE(messages.Entries().empty());

    // A reply of the wrong length is not a cell reply: a beep, false, the cells as they were.
    for (int length : {28, 20, 0}) {
        SCOPED_TRACE(length);
        messages.Clear();
        procedures().WrongLengthCellReply(length);
        EXPECT_FALSE(link->RequestCells(QStringLiteral("Q"), cQZ98::kCellReply));
        link->GetCells(cells);
        EXPECT_EQ(cells.Celle[1], QStringLiteral("0040"));
        EXPECT_EQ(messages.Entries(), (std::vector<RecordingMessages::Entry>{{MessageKind::Beep, QString()}}));
    }
    EXPECT_EQ(Settled(), "Q\rR\rQ\rQ\rQ\r");
}

TEST_F(ProcedureTest, CellRequestWithoutReply)
{
    SimClock clock(sim);
    sim.SetSilent(true);
    EXPECT_FALSE(link->RequestCells(QStringLiteral("Q"), 50));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
}

// While a reader runs, the port is its: nothing but its own stop goes out, and no second reader starts.
TEST_F(ProcedureTest, OneReaderOwnsThePort)
{
    ASSERT_TRUE(link->StartStoredTest(cQZ98::kStoredTestReply));
    ASSERT_TRUE(Running('S'));
    const std::string before = Settled();

    EXPECT_FALSE(link->StartTrace(QStringLiteral("1000")));
    EXPECT_FALSE(link->StartEncoderTest(cQZ98::kEncoderReply));
    EXPECT_FALSE(link->StartStoredTest(cQZ98::kStoredTestReply));
    EXPECT_FALSE(link->StartEmptyCups(QStringLiteral("050")));
    EXPECT_FALSE(link->StartLineCalibration(QStringLiteral("1000")));
    EXPECT_FALSE(link->RequestCells(QStringLiteral("Q"), cQZ98::kCellReply));
    EXPECT_FALSE(link->ReadState(cQZ98::kShortReply));
    EXPECT_FALSE(link->SendSimple(QStringLiteral("U"), QStringLiteral("000")));
    link->StopLineCalibration();  // another procedure's stop: no reader of its own, nothing sent
    EXPECT_FALSE(link->StopEncoderTest());
    EXPECT_FALSE(link->StopTrace());  // would send ESC without a reader of its own: refused too
    EXPECT_EQ(Settled(), before);
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link) || cQZ98TestAccess::EncoderThread(*link) ||
                 cQZ98TestAccess::EmptyCupsThread(*link) || cQZ98TestAccess::CalibrationThread(*link));
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              (std::vector<QString>{
                  QStringLiteral("Il comando di traccia grafica non è stato inviato correttamente"),
                  QStringLiteral("Il comando T non è stato trasmesso correttamente"),
                  QStringLiteral("Il comando S non è stato trasmesso correttamente"),
                  QStringLiteral("Il comando di controllo tazze vuote non è stato inviato correttamente"),
                  QStringLiteral("Il comando di calibrazione linee non è stato inviato correttamente"),
                  QStringLiteral("Il comando Q non è andato a buon fine"),
                  QStringLiteral("Il comando U non è andato a buon fine"),
              }));
    EXPECT_TRUE(cQZ98TestAccess::StoredTestThread(*link) && link->ReaderRunning());

    EXPECT_TRUE(link->StopStoredTest());
    EXPECT_EQ(Settled(), before + kESC + "\r");
    EXPECT_TRUE(link->ReadState(cQZ98::kShortReply));
}

TEST_F(ProcedureTest, FailedStartsLeaveNoReaderRunning)
{
    SimClock clock(sim);
    sim.SetSilent(true);

    // Five attempts at "N050" CR: the reader made before the send stays, never started.
    EXPECT_FALSE(link->StartEmptyCups(QStringLiteral("050")));
    ASSERT_TRUE(cQZ98TestAccess::EmptyCupsThread(*link));
    EXPECT_FALSE(cQZ98TestAccess::EmptyCupsThread(*link)->Started());
    EXPECT_FALSE(link->ReaderRunning());
    EXPECT_FALSE(link->StartLineCalibration(QStringLiteral("1000")));
    EXPECT_FALSE(cQZ98TestAccess::CalibrationThread(*link));
    // "S" CR and "T" CR go out; no reply comes.
    EXPECT_FALSE(link->StartStoredTest(50));
    EXPECT_FALSE(cQZ98TestAccess::StoredTestThread(*link));
    EXPECT_FALSE(link->StartEncoderTest(50));
    EXPECT_FALSE(cQZ98TestAccess::EncoderThread(*link));
    EXPECT_FALSE(link->ReaderRunning());
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              (std::vector<QString>{
                  QStringLiteral("Il comando di controllo tazze vuote non è stato inviato correttamente"),
                  QStringLiteral("Il comando di calibrazione linee non è stato inviato correttamente"),
                  QStringLiteral("Il comando S non ha ricevuto una risposta corretta"),
                  QStringLiteral("Il comando T non ha ricevuto una risposta corretta=\r\r"),
              }));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 4);

    // The stop releases the unstarted reader and still sends ESC.
    sim.SetSilent(false);
    sim.ClearLog();
    link->StopEmptyCups();
    EXPECT_FALSE(cQZ98TestAccess::EmptyCupsThread(*link));
    EXPECT_EQ(Settled(), kESC);

    // A port that cannot be written: the trace start fails and makes no reader.
    cQZ98TestAccess::Port(*link).Close();
    EXPECT_FALSE(link->StartTrace(QStringLiteral("1000")));
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link));
    EXPECT_EQ(messages.Texts(MessageKind::Error).back(),
              QStringLiteral("Il comando di traccia grafica non è stato inviato correttamente"));
}

TEST_F(ProcedureTest, EncoderReplyWithoutItsLetter)
{
    sim.SetLineHandler([](const std::string& line) -> std::optional<std::string> {
        if (line == "T")
            return std::string("0070012");
        return std::nullopt;
    });
    EXPECT_FALSE(link->StartEncoderTest(50));
    EXPECT_FALSE(cQZ98TestAccess::EncoderThread(*link));
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il comando T non ha ricevuto una risposta corretta=\r0070012\r\r")});
}

// The adapter goes away under a running reader: the reader waits out its reads without spinning, the
// port is not reopened under it, and the stop that cannot send its ESC says so without a beep.
TEST_F(ProcedureTest, PortLostUnderAReader)
{
    ASSERT_TRUE(link->StartTrace(QStringLiteral("1300")));
    ASSERT_TRUE(Running('O'));
    sim.Unplug();
    EXPECT_TRUE(WaitUntil([&] { return !cQZ98TestAccess::Port(*link).IsUsable(); }));
    EXPECT_FALSE(link->ReopenLostPort());
    EXPECT_TRUE(link->StopTrace());
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link));
    EXPECT_EQ(messages.Entries(), (std::vector<RecordingMessages::Entry>{
                                      {MessageKind::Error, QStringLiteral("Termina Oscilloscopio non eseguito...")}}));
    ASSERT_TRUE(sim.Start());
}

// Closing or releasing the link ends its readers first; nothing is sent.
TEST_F(ProcedureTest, CloseEndsTheReaders)
{
    ASSERT_TRUE(link->StartTrace(QStringLiteral("2000")));
    ASSERT_TRUE(Running('O'));
    link->Close();
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link));
    EXPECT_FALSE(link->ReaderRunning());
    EXPECT_EQ(Settled(), "O2000\r");

    ASSERT_TRUE(link->Open());
    ASSERT_TRUE(link->StartEncoderTest(cQZ98::kEncoderReply));
    link.reset();
    EXPECT_EQ(Settled(), "O2000\rT\r");
}

// The link closed without a stop while the unit goes on sending: the simulator still stops, even with
// its terminal full.
TEST_F(ProcedureTest, SimulatorStopsOverAFullTerminal)
{
    ASSERT_TRUE(link->StartTrace(QStringLiteral("1300")));
    ASSERT_TRUE(Running('O'));
    link->Close();
    procedures().BurstNextFrames(2000);  // 836 000 bytes in one write
    std::thread unit([&] { procedures().EmitFrames(1); });
    QThread::msleep(50);
    sim.Stop();
    unit.join();
    EXPECT_EQ(procedures().Running(), 0);
}

}  // namespace
