/*
 * Drives the console's program commands (send, choose, edit, create, copy, delete) against a
 * simulated unit and checks three outcomes: the programs file, the panel texts and the lines the
 * unit received. Store writes a known program through the application's own save path, and StartIn
 * brings the unit to a given state with an empty line log. Transfers are then stepped with Ticks
 * and compared line by line. Dialog tests queue their clicks with WhenShown before triggering the
 * menu item, since the trigger returns only after the modal dialog has closed. NameInFile rereads
 * the list from disk, so those checks do not depend on what the console still holds in memory.
 */
#include "ConsoleFixture.h"
#include "ProgramEditorControls.h"
#include "SimClock.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "platform/ListBox.h"
#include "programs/TListaProgrammi.h"
#include "programs/TNewProgram.h"
#include "storage/LotFile.h"
#include "storage/ProgramsFile.h"
#include "storage/TextHelpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

// Comparisons go through std::string so that a failed expectation prints readable text.
std::string S(const QString& s)
{
    return s.toStdString();
}

// Helpers shared by the tests. Programs are stored with the same bounds and exits each time, so
// the expected wire lines can be written out as literals; only the number and the name vary.
class Programs : public ConsoleFixture {
protected:
    // A program with the bounds 80, 90, ... and 999 on top, exits 1 and 5 for grade 1.
    void Store(int n, const QString& name)
    {
        // The record has sixteen bounds, indexes 0 to 15, but grades run from 1 to 15. The loop
        // gives 80 at index 0 up to 220 at index 14, and 999 closes the scale at index 15.
        TProgramRecord p;
        p.ProgramName = name;
        for (int i = 0; i <= 14; ++i)
            p.GradeWeights[size_t(i)] = 80 + 10 * i;
        p.GradeWeights[15] = 999;
        for (int g = 1; g <= 15; ++g) {
            p.GradeNames[size_t(g)] = QStringLiteral("C%1").arg(g);
            p.PackWeights[size_t(g)] = QStringLiteral("000000");
            p.PackCounts[size_t(g)] = QStringLiteral("000000");
            p.PackTypes[size_t(g)] = QStringLiteral("Alternato");
        }
        p.GradeExits[1][1] = QStringLiteral("01");
        p.GradeExits[1][2] = QStringLiteral("05");
        // SaveProgramToFile writes the program held in the console's state, so the test record is
        // swapped in for the call and the previous one put back. Storing a program therefore does
        // not make it the loaded one.
        const TProgramRecord kept = TMainTestAccess::State(*main).Program;
        TMainTestAccess::State(*main).Program = p;
        QString error;
        ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), n, &error)) << S(error);
        TMainTestAccess::State(*main).Program = kept;
    }
    // Starts the console with the unit already in the given state and running the given program.
    // One poll is let through so that the console knows that state, then the log is cleared:
    // indexes into sim.Lines() count from the first line sent after this call.
    void StartIn(int state, int program = 0)
    {
        UnitSim::Machine m;
        m.state = state;
        m.program = program;
        sim.SetMachine(m);
        Start();
        NextPoll();
        sim.ClearLog();
    }
    TNewProgram& Editor() { return *forms->NewProgram; }
    TListaProgrammi& Picker() { return *forms->ListaProgrammi; }
    // Runs `inside` once the next modal dialog is up.
    void WhenShown(std::function<void()> inside) { QTimer::singleShot(0, main.get(), std::move(inside)); }
    // Clicks the centre of a row as a user would. Rows count from 0, so with programs 3 and 12
    // stored, row 1 is program 12.
    void PickRow(int row)
    {
        ListBox* list = Control<ListBox>(Picker(), QStringLiteral("ListaBox"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
    }
    // Looks the number up in a freshly read list and returns an empty string when it is not there.
    // The list in the console's state is cleared first, so a stale entry cannot answer; it stays
    // replaced by the reread one afterwards. Entries are numbered from 1 to ProgramCount.
    QString NameInFile(int n) const
    {
        TMainTestAccess::State(*main).Programs = {};
        LoadProgramList(TMainTestAccess::State(*main));
        const TProgramList& l = TMainTestAccess::State(*main).Programs;
        for (int k = 1; k <= l.ProgramCount; ++k)
            if (l.ProgramNumbers.value(k) == n)
                return l.ProgramNames.value(k);
        return QString();
    }
    std::vector<QString> Errors() const { return messages.Texts(MessageKind::Error); }
};

// A whole transfer takes 33 ticks for 31 lines: one F line, fifteen G lines and fifteen H lines,
// plus one tick after F that sends nothing and one that closes the transfer.
TEST_F(Programs, ProgramTransferSendsOneLinePerTickWithItsProgress)
{
    StartIn(2);
    Store(7, QStringLiteral("PESCHE"));
    TMainTestAccess::SendProgram(*main, 7);
    ASSERT_EQ(main->Transfer().SendMode, SendMode::Program);
    EXPECT_EQ(main->Link().CurrentProgramNumber, 9999);  // changes only when the unit reports it

    std::vector<int> progress;
    for (int t = 0; t < 33; ++t) {
        Ticks(1);
        const QString text = Panel(2);
        ASSERT_TRUE(text.startsWith(QStringLiteral("Trasf.  Programma Qz4 = "))) << S(text);
        // The fixed text before the number is 24 characters long. The number takes three places
        // padded with blanks, so "  3" must be trimmed before it is converted.
        progress.push_back(text.mid(24, 3).trimmed().toInt());
        EXPECT_TRUE(text.endsWith(QStringLiteral(" %")));
    }
    // The per cent of the 31 lines sent, from the F line to the closing tick, never above 100.
    std::vector<int> expected = {100 / 31, 100 / 31};
    for (int line = 2; line <= 31; ++line)
        expected.push_back(line * 100 / 31);
    expected.push_back(100);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);

    ASSERT_TRUE(sim.WaitForLines(31, 2000));  // the simulator has taken the last CR
    const Lines lines = sim.Lines();
    ASSERT_EQ(lines.size(), 31u);  // no poll in between
    // F, the program number in two digits, then the bounds in four digits each: 07, 0080, 0090.
    // Sixteen bounds give the length checked next, 1 + 2 + 16 * 4 = 67.
    EXPECT_EQ(lines[0].substr(0, 11), "F0700800090");
    EXPECT_EQ(lines[0].size(), 67u);
    // Grade 1 with its exits 01 and 05 as stored; the rest of the line is zeros.
    EXPECT_EQ(lines[1], "G010105" + std::string(28, '0'));
    EXPECT_EQ(lines[15][0], 'G');
    EXPECT_EQ(lines[16], "H010000000");
    EXPECT_EQ(lines[30].substr(0, 3), "H15");
    const UnitSim::Program received = sim.ReceivedProgram();
    EXPECT_EQ(received.number, 7);
    EXPECT_EQ(received.bounds.front(), 80);
    EXPECT_EQ(received.bounds.back(), 999);
    EXPECT_EQ(received.exits[1][2], 5);
    EXPECT_EQ(sim.StatusLine().substr(1, 2), "07");
    Ticks(1);
    EXPECT_TRUE(Panel(2).isEmpty());
}

// In state 0 the command is still prepared, as the header starting with the program number shows,
// but no transfer is armed.
TEST_F(Programs, StateZeroBuildsButSendsNothing)
{
    StartIn(0);
    Store(7, QStringLiteral("PESCHE"));
    TMainTestAccess::SendProgram(*main, 7);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    EXPECT_TRUE(main->Transfer().ProgramHeaderCmd.startsWith(QStringLiteral("07")));
}

// A line whose attempts all fail costs one error message and does not stop the transfer: the next
// tick goes on with the following line.
TEST_F(Programs, LineThatFailsIsReportedOnceAndTheTransferGoesOn)
{
    SimClock clock(sim);  // the waits for the withheld echoes end at once, the others run in real time
    StartIn(2);
    Store(7, QStringLiteral("PESCHE"));
    TMainTestAccess::SendProgram(*main, 7);
    Ticks(2);  // F, then the tick without a line
    // The F line must have reached the simulator before echoes are withheld, so that the failure
    // falls on G01 and not on F.
    ASSERT_TRUE(sim.WaitForLines(1, 5000));
    sim.DropEchoAt(5, 5);  // every attempt at G01 fails
    Ticks(1);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::Program);
    EXPECT_EQ(Errors(), std::vector<QString>{QStringLiteral("Il comando G non è andato a buon fine")});
    Ticks(30);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    // One F line, five attempts at G01, then the 29 lines left: G02 to G15 and H01 to H15. G02
    // therefore stands at index 6, H01 at 20 and H15 at 34.
    ASSERT_TRUE(sim.WaitForLines(1 + 5 + 29, 5000));
    EXPECT_EQ(Errors().size(), 1u);
    const Lines lines = sim.Lines();
    EXPECT_EQ(lines[6].substr(0, 3), "G02");
    EXPECT_EQ(lines[19].substr(0, 3), "G15");
    EXPECT_EQ(lines[20].substr(0, 3), "H01");
    EXPECT_EQ(lines[34].substr(0, 3), "H15");
}

// Starting a lot chains two transfers: the 31 program lines first, then twelve preload lines, 43
// in all. The resume stays pending while the program is still on its way.
TEST_F(Programs, StartLotSendsTheProgramThenTheTwelvePreloads)
{
    StartIn(2);
    EditSettings(*main, [&](TMainSettings& s) { s.WeightMultiplier = 5; });
    Store(7, QStringLiteral("PESCHE"));
    TMainTestAccess::State(*main).Lot.LotProgramCode = QStringLiteral("07");
    TMainTestAccess::State(*main).Lot.GradeTotals[1] = 12345;
    TMainTestAccess::State(*main).Lot.GradeTotals[12] = 500;
    TMainTestAccess::StartLot(*main, 0);
    // The total is divided by the weight multiplier: 12345 / 5 = 2469. The prepared command pads
    // the number with blanks, while the line received further down carries zeros in their place.
    EXPECT_EQ(S(main->Transfer().PreloadCmds[1]), "8C01    2469");
    EXPECT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
    EXPECT_TRUE(main->EndOfLot().ResumeLotPending);
    EXPECT_EQ(main->Link().CurrentProgramNumber, 9999);
    Ticks(33);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::Preloads);
    // One preload of twelve is 100 / 12 = 8 per cent in whole numbers.
    EXPECT_TRUE(Panel(2).startsWith(QStringLiteral("Trasf.  Bolla Qz4 =   8 %")));
    Ticks(14);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_TRUE(sim.WaitForLines(43, 2000));
    const Lines lines = sim.Lines();
    // 1 + 2 + 16 * 3 = 51, against 67 characters when the bounds take four digits.
    EXPECT_EQ(lines[0].size(), 51u);  // three-digit bounds with a multiplier
    // The preloads follow the 31 program lines, so the first is at index 31 and the twelfth at 42.
    // Grade 12 carries 500 / 5 = 100.
    EXPECT_EQ(lines[31], "V8C0100002469");
    EXPECT_EQ(lines[42], "V8C1200000100");
    EXPECT_EQ(sim.Preloads()[1], 2469);
    EXPECT_GE(Count("V2"), 2u);  // the totals read that closes the preload
}

TEST_F(Programs, ProgramWithABoundTheFLineCannotCarryIsStoredUnchangedButNotSent)
{
    StartIn(2);
    Store(7, QStringLiteral("PESCHE"));
    // A reference into the console's state: the load fills it, and the bound changed through it is
    // what the next save writes.
    TProgramRecord& p = TMainTestAccess::State(*main).Program;
    ASSERT_TRUE(LoadProgramFromFile(TMainTestAccess::State(*main), 7));
    p.GradeWeights[15] = 1200;
    QString error;
    ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), 7, &error));
    const QByteArray before = File(QStringLiteral("programmi.qz7"));
    // The editor holds 12000 whole; the F line carries three digits.
    EditSettings(*main, [&](TMainSettings& s) { s.WeightMultiplier = 10; });
    TMainTestAccess::LoadProgram(*main, 7);
    TMainTestAccess::FillProgramEditor(*main);
    // Loading into the editor and saving again must give back the same bytes: the bound goes from
    // 1200 to 12000 on screen and back to 1200. Only sending is refused, with an error naming the
    // bound that does not fit.
    EXPECT_TRUE(TMainTestAccess::SaveProgram(*main, 7));
    EXPECT_EQ(File(QStringLiteral("programmi.qz7")), before);
    TMainTestAccess::SendProgram(*main, 7);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("PesoCalMax15")));
}

// The lot is refused before anything is armed: no transfer, no pending resume, and one error that
// quotes the code.
TEST_F(Programs, LotWhoseProgramIsNoProgramNumberSendsNothing)
{
    StartIn(2);
    TMainTestAccess::State(*main).Lot.LotProgramCode = QStringLiteral("9999");
    TMainTestAccess::StartLot(*main, 0);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    EXPECT_FALSE(main->EndOfLot().ResumeLotPending);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("9999")));
}

TEST_F(Programs, ProgramChoicePicksFromTheListAndSends)
{
    StartIn(2);
    Store(3, QStringLiteral("TRE"));
    Store(12, QStringLiteral("DODICI"));
    // The title is set to a known text so that the test can tell the caption used during the
    // choice from the one restored after it.
    Picker().setWindowTitle(QStringLiteral("Lista Programmi"));
    QString captionShown;
    WhenShown([&] {
        captionShown = Picker().windowTitle();
        PickRow(1);
    });
    main->Item(QStringLiteral("Programma1"))->trigger();
    EXPECT_EQ(S(captionShown), " Caricamento Programma ");
    EXPECT_EQ(S(Picker().windowTitle()), "Lista Programmi");
    // The number of programs listed, right-aligned in four places.
    EXPECT_EQ(S(Control<QLineEdit>(Picker(), QStringLiteral("NumMax"))->text()), "   2");
    EXPECT_EQ(main->Transfer().SendMode, SendMode::Program);
    EXPECT_TRUE(main->Transfer().ProgramHeaderCmd.startsWith(QStringLiteral("12")));
}

TEST_F(Programs, RunningProgramEditWithF6StoresAndResendsIt)
{
    // Stored before the start, so that program 12 is already in the file when the first poll
    // reports it as the running one.
    Store(12, QStringLiteral("DODICI"));
    StartIn(4, 12);
    ASSERT_EQ(main->Link().CurrentProgramNumber, 12);
    Editor().setWindowTitle(QStringLiteral("Nuovo programma"));
    QString captionShown;
    WhenShown([&] {
        captionShown = Editor().windowTitle();
        NameEdit(Editor())->setText(QStringLiteral("DODICI BIS"));
        ExitEdit(Editor(), 2, 1)->setText(QStringLiteral("09"));
        QTest::mouseClick(SaveButton(Editor()), Qt::LeftButton);
    });
    // Blocks until the queued clicks have saved and closed the editor, so the checks below see the
    // finished edit.
    QTest::keyClick(main.get(), Qt::Key_F6);
    EXPECT_EQ(S(captionShown), "Modifica programma N. 12");
    EXPECT_EQ(S(Editor().windowTitle()), "Nuovo programma");
    EXPECT_EQ(Editor().HelpContext(), 3);
    EXPECT_EQ(S(NameInFile(12)), "DODICI BIS");
    EXPECT_EQ(S(Panel(0)), "12 - DODICI BIS");
    ASSERT_EQ(main->Transfer().SendMode, SendMode::Program);
    Ticks(33);
    ASSERT_TRUE(sim.WaitForLines(31, 2000));
    const Lines lines = sim.Lines();
    EXPECT_EQ(lines[0].substr(0, 3), "F12");
    // Index 2 is the G line of grade 2, after F and G01. Its first exit is the 09 typed in the
    // editor, which shows that the edited program was sent and not the one stored earlier.
    EXPECT_EQ(lines[2].substr(0, 5), "G0209");
}

// Editing the running program updates the file and the panel and prepares the command again,
// whichever way the editor was reached, but state 0 keeps the transfer from being armed.
TEST_F(Programs, EditOfTheRunningProgramInStateZeroStoresAndShowsButSendsNothing)
{
    StartIn(0);
    Store(3, QStringLiteral("TRE"));
    TMainTestAccess::SetCurrentProgramNumber(*main, 3);
    // Through the program menu's Modifica, then through F6.
    const std::vector<std::function<void()>> commands = {
        [this] { main->Item(QStringLiteral("Modifica1"))->trigger(); },
        [this] { main->Item(QStringLiteral("ModificaPU1"))->trigger(); }};
    int round = 0;
    for (const auto& command : commands) {
        const QString name = QStringLiteral("TRE %1").arg(++round);
        WhenShown([&] {
            // Modifica1 shows the list first, ModificaPU1 goes straight to the editor. When the
            // list is up, the typing is queued a second time, to run once the pick has closed the
            // list and the editor has opened.
            if (Picker().isVisible()) {
                PickRow(0);
                QTimer::singleShot(0, main.get(), [&] {
                    NameEdit(Editor())->setText(name);
                    QTest::mouseClick(SaveButton(Editor()), Qt::LeftButton);
                });
                return;
            }
            NameEdit(Editor())->setText(name);
            QTest::mouseClick(SaveButton(Editor()), Qt::LeftButton);
        });
        // Emptied before each command, so that a header left from the previous round cannot
        // satisfy the check below.
        TMainTestAccess::SetProgramHeaderCmd(*main, QString());
        command();
        EXPECT_EQ(S(NameInFile(3)), S(name));
        EXPECT_EQ(S(Panel(0)), " 3 - " + S(name));
        EXPECT_TRUE(main->Transfer().ProgramHeaderCmd.startsWith(QStringLiteral("03"))) << round;
        EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    }
}

TEST_F(Programs, RunningProgramEditWithoutAKnownProgramDoesNothing)
{
    StartIn(0);
    // The check runs in the editor's own loop when the editor is shown, else after the call.
    bool shown = false;
    bool checked = false;
    // If the editor does open, this runs inside its loop and reject() closes it, so the trigger
    // returns and the test fails on `shown` instead of hanging. If it does not open, the wait
    // below lets the timer run.
    QTimer::singleShot(0, main.get(), [&] {
        shown = Editor().isVisible();
        checked = true;
        Editor().reject();
    });
    main->Item(QStringLiteral("ModificaPU1"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked; }, 30000));
    EXPECT_FALSE(shown);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    EXPECT_EQ(S(Editor().windowTitle()), "Nuovo programma");
}

// The first gap is used, not the number after the highest: with 1, 2 and 4 stored the new program
// is 3, and once 3 is saved the next one is 5.
TEST_F(Programs, NewProgramTakesTheFirstFreeNumber)
{
    StartIn(0);
    for (int n : {1, 2, 4})
        Store(n, QStringLiteral("P%1").arg(n));
    EXPECT_EQ(TMainTestAccess::NextFreeProgramCode(*main), 3);
    QString captionShown;
    WhenShown([&] {
        captionShown = Editor().windowTitle();
        Editor().reject();
    });
    main->Item(QStringLiteral("Nuovo1"))->trigger();
    EXPECT_EQ(S(captionShown), "Modifica programma N. 3");
    // Cancelling stores nothing, so number 3 is still free for the second attempt.
    EXPECT_TRUE(NameInFile(3).isEmpty());

    WhenShown([&] {
        EXPECT_EQ(S(ExitEdit(Editor(), 5, 5)->text()), "00");
        NameEdit(Editor())->setText(QStringLiteral("NUOVO"));
        QTest::mouseClick(SaveButton(Editor()), Qt::LeftButton);
    });
    main->Item(QStringLiteral("Nuovo1"))->trigger();
    EXPECT_EQ(S(NameInFile(3)), "NUOVO");
    ASSERT_TRUE(LoadProgramFromFile(TMainTestAccess::State(*main), 3));
    // A new program starts with these two bounds, 15 and then 999 directly above it, as the
    // untouched editor saved them.
    EXPECT_EQ(TMainTestAccess::State(*main).Program.GradeWeights[0], 15);
    EXPECT_EQ(TMainTestAccess::State(*main).Program.GradeWeights[1], 999);
    EXPECT_EQ(TMainTestAccess::NextFreeProgramCode(*main), 5);
}

// Numbers end at 99. With all of them in the list the search returns 100, which the menu command
// answers with an error and SaveProgram refuses to store.
TEST_F(Programs, AllNumbersTakenStoresNothing)
{
    StartIn(0);
    // Only the list section is written, because the search for a free number and NameInFile need
    // no more than its entries.
    QByteArray list = "[lista]\r\n";
    for (int n = 1; n <= 99; ++n)
        list += "prog" + QByteArray::number(n) + "=P" + QByteArray::number(n) + "\r\n";
    ASSERT_TRUE(dir.Write(QStringLiteral("programmi.qz7"), list));
    EXPECT_EQ(TMainTestAccess::NextFreeProgramCode(*main), 100);
    main->Item(QStringLiteral("Nuovo1"))->trigger();  // no editor: the box says why
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_FALSE(TMainTestAccess::SaveProgram(*main, 100));
    EXPECT_TRUE(NameInFile(100).isEmpty());
}

// Row 4 is program 5. The copy gets number 7, the first free after six stored programs, and the
// source keeps its own name.
TEST_F(Programs, CopyStoresTheEditedCopyUnderTheNextNumber)
{
    StartIn(0);
    for (int n = 1; n <= 6; ++n)
        Store(n, QStringLiteral("P%1").arg(n));
    Picker().setWindowTitle(QStringLiteral("Lista Programmi"));
    WhenShown([&] {
        EXPECT_EQ(S(Picker().windowTitle()), " Copia Programma ");
        PickRow(4);
        QTimer::singleShot(0, main.get(), [&] {
            EXPECT_EQ(S(NameEdit(Editor())->text()), "P5");
            NameEdit(Editor())->setText(QStringLiteral("P5 COPIA"));
            QTest::mouseClick(SaveButton(Editor()), Qt::LeftButton);
        });
    });
    main->Item(QStringLiteral("Copia1"))->trigger();
    EXPECT_EQ(S(NameInFile(7)), "P5 COPIA");
    EXPECT_EQ(S(NameInFile(5)), "P5");
    EXPECT_EQ(S(Picker().windowTitle()), "Lista Programmi");
}

// Deletion is refused for the running program and for one that a stored lot refers to. The first
// reason found is the only one told.
TEST_F(Programs, ProgramUsedByAStoredLotOrRunningIsNotDeleted)
{
    StartIn(0);
    Store(7, QStringLiteral("SETTE"));
    Store(8, QStringLiteral("OTTO"));
    // The code in a lot may be padded with a zero or a blank; both forms must count as program 7.
    for (const char* code : {"07", " 7"}) {
        TMainTestAccess::State(*main).Lot = {};
        TMainTestAccess::State(*main).Lot.LotProgramCode = QString::fromLatin1(code);
        ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), 1));
        messages.Clear();
        WhenShown([&] { PickRow(0); });
        main->Item(QStringLiteral("Cancella1"))->trigger();
        EXPECT_EQ(Errors(), std::vector<QString>{QStringLiteral(
                                "Il programma è usato da alcune bolle; non è possibile cancellarlo!")})
            << code;
        EXPECT_EQ(S(NameInFile(7)), "SETTE");
    }
    // The running program: only the first refusal.
    TMainTestAccess::SetCurrentProgramNumber(*main, 7);
    messages.Clear();
    WhenShown([&] { PickRow(0); });
    main->Item(QStringLiteral("Cancella1"))->trigger();
    EXPECT_EQ(Errors(),
              std::vector<QString>{QStringLiteral("Il programma è quello corrente; non è possibile cancellarlo!")});
    // Neither: deleted, without a word.
    messages.Clear();
    WhenShown([&] { PickRow(1); });
    main->Item(QStringLiteral("Cancella1"))->trigger();
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(NameInFile(8).isEmpty());
    EXPECT_EQ(S(NameInFile(7)), "SETTE");
    EXPECT_EQ(S(TMainTestAccess::State(*main).Lot.LotProgramCode), " 7");  // the current lot is left as it was
}

TEST_F(Programs, UseByLotsReadsTheLotFileOnceWhereverTheLotStands)
{
    StartIn(0);
    constexpr int kLots = 40;
    // Every lot of program 5 but the one given, which is of program 7.
    auto archive = [&](int seventh) {
        for (int n = 1; n <= kLots; ++n) {
            TMainTestAccess::State(*main).Lot = {};
            TMainTestAccess::State(*main).Lot.LotProgramCode = n == seventh ? QStringLiteral(" 7")
                                                                            : QStringLiteral("05");
            ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), n));
        }
    };
    // The times bolle.dat is opened while the check runs, as the kernel counts them.
    auto opens = [&](int program, bool* used) {
        // Each call has its own inotify instance, so events do not carry over between cases.
        // Without blocking, read() fails once the queue is empty, which ends the loop below.
        const int fd = inotify_init1(IN_NONBLOCK);
        EXPECT_GE(fd, 0);
        EXPECT_GE(inotify_add_watch(fd, QFile::encodeName(dir.File(QStringLiteral("bolle.dat"))).constData(), IN_OPEN),
                  0);
        // Starts as true, so the check below passes only if the call really reports success.
        bool failed = true;
        *used = TMainTestAccess::ProgramUsedByLots(*main, program, &failed);
        EXPECT_FALSE(failed);
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + got;
                 p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                count += (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) != 0;
        ::close(fd);
        return count;
    };
    struct Case {
        int seventh;  // the lot of program 7, 0 for none
        int program;
        bool used;
    };
    // No lot of program 7, then one in the last place, one in the first, and finally a program
    // that every lot uses.
    for (const Case c : {Case{0, 7, false}, Case{kLots, 7, true}, Case{1, 7, true}, Case{0, 5, true}}) {
        // An ASSERT inside a lambda leaves only the lambda; the wrapper ends the test when a lot
        // could not be written.
        ASSERT_NO_FATAL_FAILURE(archive(c.seventh));
        // Starts as the opposite of the expected answer, so a result that was never set cannot
        // pass.
        bool used = !c.used;
        EXPECT_EQ(opens(c.program, &used), 1) << c.seventh << " " << c.program;
        EXPECT_EQ(used, c.used) << c.seventh << " " << c.program;
    }
}

// The editor must keep its own program while the console loads another one. Program 3 is being
// edited when program 12 is loaded twice underneath; saving must still write the edit to 3 and
// leave 12 alone.
TEST_F(Programs, WhileTheEditorIsOpenTheLoopDoesNotChangeWhatItShows)
{
    Store(3, QStringLiteral("TRE"));
    Store(12, QStringLiteral("DODICI"));
    StartIn(2);
    WhenShown([&] {
        PickRow(0);
        QTimer::singleShot(0, main.get(), [&] {
            GradeNameEdit(Editor(), 1)->setText(QStringLiteral("EXTRA"));
            // The unit reports program 12 and a lot resume starts: both load program 12.
            TMainTestAccess::SetCurrentProgramNumber(*main, 12);
            TMainTestAccess::ShowProgram(*main);
            TMainTestAccess::State(*main).Lot.LotProgramCode = QStringLiteral("12");
            TMainTestAccess::StartLot(*main, 0);
            EXPECT_EQ(S(NameEdit(Editor())->text()), "TRE");
            EXPECT_EQ(S(GradeNameEdit(Editor(), 1)->text()), "EXTRA");
            QTest::mouseClick(SaveButton(Editor()), Qt::LeftButton);
        });
    });
    main->Item(QStringLiteral("Modifica1"))->trigger();
    EXPECT_EQ(S(NameInFile(3)), "TRE");
    ASSERT_TRUE(LoadProgramFromFile(TMainTestAccess::State(*main), 3));
    EXPECT_EQ(S(TMainTestAccess::State(*main).Program.GradeNames[1]), "EXTRA");
    EXPECT_EQ(S(NameInFile(12)), "DODICI");
    // The transfer the resume armed carries program 12.
    EXPECT_TRUE(main->Transfer().ProgramHeaderCmd.startsWith(QStringLiteral("12")));
    EXPECT_EQ(main->Transfer().SendMode,
              SendMode::ProgramThenPreloads);  // armed by the resume, untouched by the edit of another program
}

}  // namespace
