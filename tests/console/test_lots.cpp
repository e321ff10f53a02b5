// The road of a lot on the whole console with the simulated unit: the automatic end of lot stored
// in bolle.dat, the resume after a restart with its preloads, the resumed lot kept apart from the
// other lots, the failures that must leave the unit's totals alone, the resume and lot-data commands.
#include "FormControl.h"
#include "LotDataDialog.h"
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "lots/TListaBolle.h"
#include "lots/TModDati.h"
#include "lots/TNewBolla.h"
#include "platform/ListBox.h"
#include "platform/ModalForm.h"
#include "programs/TListaProgrammi.h"
#include "storage/LotFile.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Gives gtest a std::string on each side, so a failed comparison prints readable text instead of a
// dump of QString elements.
std::string S(const QString& s)
{
    return s.toStdString();
}

// Helpers for cases that run in a table on one fixture. The simulated unit, the messages and the
// folder outlive each console, so a case has to put back what the one before it changed.
class LotRoad : public LotRoadFixture {
protected:
    // A console never started, for the next case of a table.
    void Fresh()
    {
        // The console is replaced first, then the unit is made to answer again, because a case may
        // have left it silent. Fresh does not touch bolle.dat: cases that need a known archive
        // delete it themselves.
        NewConsole();
        sim.SetSilent(false);
        sim.SetTotals({});
        sim.ClearLog();
        messages.Clear();
    }
    // A fresh console started on three stored lots with lot n pending from the run state, the
    // unit working program 3 with 42 units in grade 1.
    void StartWithResumedLot(int n)
    {
        // The archive and the run state must be on disk before Start, which is when the console
        // finds the pending lot. Any older bolle.dat goes first, so the file holds exactly three
        // lots whatever an earlier case stored.
        Fresh();
        Prepare(0);
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        StoreLots(3);
        LeaveRunState(n);
        Start();
        Working(kProgram, {42});
    }
    // Program 3 and the weight multiplier.
    void Prepare(int multiplier) { PrepareFolder("[custom]\r\nxmoltiply=" + QByteArray::number(multiplier) + "\r\n"); }
    QByteArray Lots() const { return File(QStringLiteral("bolle.dat")); }
    // Lots count from 1 and have a fixed length, so lot 3 starts at 2 * kShort. Past the end of
    // the file mid() gives a short or empty array, not an error.
    static QByteArray Record(const QByteArray& file, int n) { return file.mid((n - 1) * kShort, kShort); }
    // Total k, from 1, is an 8-character field: k = 1 starts at byte 83, k = 2 at 91, k = 12 at
    // 171. A blank or unreadable field also comes back as 0.
    static long Total(const QByteArray& record, int k) { return record.mid(83 + 8 * (k - 1), 8).trimmed().toLong(); }
    // The note is "bio" for each caller; the cancelled-dialog test relies on finding it again.
    void Header(const char* code, const char* producer, const char* name)
    {
        TypeLotData(*main, {{"Numero", QString::fromLatin1(code)},
                            {"Codice", QString::fromLatin1(producer)},
                            {"Descrizione", QString::fromLatin1(name)},
                            {"Note", QStringLiteral("bio")}});
    }
};

TEST_F(LotRoad, AutomaticEndStoresTheUnitsTotalsInGramsAsANewLot)
{
    struct Case {
        const char* name;
        int multiplier;
        long counter1;
        long counter2;
        long grams1;
        long grams2;
    };
    // The first case scales the counters by the multiplier: 1200 * 5 = 6000 g and 345 * 5 = 1725
    // g. In the second the multiplier is 0 and the counters are stored unscaled, as grams.
    const Case cases[] = {
        {"grams", 5, 1200, 345, 6000, 1725},
        // Above 1,000,000 g the display is in kilograms: the lot is still stored to the gram.
        {"kilogram display", 0, 1000300, 1234567, 1000300, 1234567},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prepare(c.multiplier);
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        StoreLots(2);
        Start();
        ASSERT_EQ(TMainTestAccess::State(*main).Lots.LotCount, 2);
        Working(kProgram, {});
        // Grade 1 arrives in two halves with a poll between them (600, then 600), so the stored
        // figure has to be the accumulated total and not the growth since a poll. Taking the
        // second part as a difference keeps the sum exact for odd counters too.
        sim.AddTotals({c.counter1 / 2, c.counter2});
        NextPoll();
        sim.AddTotals({c.counter1 - c.counter1 / 2});
        Header("L7", "P9", "Verdi");

        // The order is the point: v2 reads the final totals before v1 zeroes them, since the
        // reverse would lose the lot. The second v2 reads the unit again after the zeroing.
        EXPECT_EQ(EndOfLot(), (Lines{"A", "v2", "v1", "v2"}));
        EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);
        const QByteArray file = Lots();
        // Two lots were stored before, so three records mean the new one was appended and replaced
        // nothing.
        ASSERT_EQ(file.size(), 3 * kShort);
        const QByteArray r = Record(file, 3);
        EXPECT_EQ(Total(r, 1), c.grams1);
        EXPECT_EQ(Total(r, 2), c.grams2);
        EXPECT_EQ(Total(r, 3), 0);
        EXPECT_EQ(r.left(2), QByteArray(" 3"));
        EXPECT_EQ(r.mid(15, 8), QByteArray("       0"));  // a new lot declares nothing
        // The lot code fills 6 characters from byte 23 and the producer code 4 from byte 29, both
        // padded with blanks on the right; the name follows at byte 33.
        EXPECT_EQ(r.mid(23, 10), QByteArray("L7    P9  "));
        EXPECT_EQ(r.mid(33, 5), QByteArray("Verdi"));
        EXPECT_EQ(TMainTestAccess::State(*main).Lots.LotCount, 3);
        // The request has been used up and the typed header emptied, so the next lot neither ends
        // at once nor inherits "L7".
        EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
        EXPECT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Numero")->text()), "");
        EXPECT_EQ(sim.Totals()[0], 0);  // zeroed for the next lot
        TMainTestAccess::FillLotList(*main);
        EXPECT_EQ(Control<ListBox>(*forms->ListaProgrammi, QStringLiteral("ListaBox"))->count(), 3);
    }
}

TEST_F(LotRoad, ScriptedLotEndsByItselfAndIsStored)
{
    Prepare(0);
    Start();
    sim.SetProgram(kProgram);
    // The array counts from 0 and the grades from 1: grow[0] feeds grade 1 and grow[4] feeds grade
    // 5, which the record checks below read as totals 1 and 5.
    std::array<long, 15> grow{};
    grow[0] = 10;
    grow[4] = 3;
    sim.RunScript({{1, 300, {}}, {4, 1500, grow}, {5, 60000, {}}});
    // The console polls until the unit's end of lot has been handled.
    for (int i = 0; i < 200 && main->EndOfLot().AutoEndCounter == 0; ++i)
        NextPoll();
    sim.StopScript();
    // The polling loop gives up after 200 rounds, so an end of lot that is never handled fails
    // here instead of hanging the test.
    ASSERT_EQ(main->EndOfLot().AutoEndCounter, 1);
    const QByteArray r = Record(Lots(), 1);
    // Without a stored lot, Record would return an empty array and its totals would read as 0; the
    // length is therefore checked first.
    ASSERT_EQ(r.size(), kShort);
    // The exact totals are left open and the ratio is tested instead, which holds for any number
    // of ticks: after five, 50 and 15 give 15 * 10 = 50 * 3.
    EXPECT_GT(Total(r, 1), 0);
    EXPECT_EQ(Total(r, 5) * 10, Total(r, 1) * 3);  // both grades grew tick for tick
    EXPECT_EQ(Total(r, 2), 0);
    EXPECT_EQ(sim.Totals()[0], 0);
}

// With 10 g per unit the preloads drop the remainder: 1002 g goes out as 100 units, so after 5
// more the lot is stored as 1050 g, not 1052. The lot must go back into record 2 with its
// neighbours unchanged byte for byte.
TEST_F(LotRoad, ResumeAfterRestartPreloadsTheStoredTotalsAndStoresUnderTheSameNumber)
{
    Prepare(10);
    StoreLots(3);
    LeaveRunState(2);
    const QByteArray before = Lots();
    Start();
    EXPECT_TRUE(main->EndOfLot().ResumeLotPending);
    EXPECT_EQ(S(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "LavorPrec")->text()),
              "Lavorazione precedente n:    2");

    // The unit runs without a program: the lot's program and its counters go out.
    Working(0, {});
    // Cleared here so that Preloads finds just the commands sent from now on.
    sim.ClearLog();
    Ticks(47);
    const Lines preloads = Preloads();
    // One command for each of twelve grades: after "V8C" come two digits for the grade and eight
    // for the count, padded with zeros.
    ASSERT_EQ(preloads.size(), 12u);
    EXPECT_EQ(preloads[0], "V8C0100000100");  // (1000 + 2) g / 10 g per unit
    EXPECT_EQ(preloads[2], "V8C0300000300");
    EXPECT_EQ(preloads[11], "V8C1200001200");
    EXPECT_EQ(sim.ReceivedProgram().number, kProgram);
    EXPECT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Numero")->text().trimmed()), "L2");

    // The unit counts on from the preloads and ends the lot.
    Working(kProgram, sim.Totals());
    sim.AddTotals({5, 7});
    EXPECT_EQ(EndOfLot(), (Lines{"A", "v2", "v1", "v2"}));
    const QByteArray after = Lots();
    // An unchanged size shows that record 2 was rewritten in place and nothing was appended.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Record(after, 1), Record(before, 1));
    EXPECT_EQ(Record(after, 3), Record(before, 3));
    const QByteArray r = Record(after, 2);
    EXPECT_EQ(Total(r, 1), 1050);  // (100 + 5) units x 10 g
    EXPECT_EQ(Total(r, 2), 2070);
    EXPECT_EQ(Total(r, 12), 12000);
    EXPECT_EQ(r.mid(15, 8), QByteArray("      82"));  // the declared weight it was stored with
    EXPECT_EQ(r.mid(23, 6), QByteArray("L2    "));
    EXPECT_FALSE(main->EndOfLot().ResumeLotPending);
    EXPECT_EQ(TMainTestAccess::State(*main).Lots.LotCount, 3);
}

// A resumed lot is followed to where it now stands. With lot 1 deleted, lot 2 moves to place 1 and
// is rewritten there; if its own record is gone, it is appended after those left, as number 3
// here, or as number 1 in an emptied archive.
TEST_F(LotRoad, ResumedLotIsNeverStoredOverAnotherLot)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        int storedAt;
        int lots;
    };
    const Case cases[] = {
        {"a lot before it deleted", [this] { ASSERT_TRUE(DeleteLotRecord(TMainTestAccess::State(*main), 1)); }, 1, 2},
        {"the lot itself deleted", [this] { ASSERT_TRUE(DeleteLotRecord(TMainTestAccess::State(*main), 2)); }, 3, 3},
        {"archive emptied", [this] { QFile::remove(LotFilePath(TMainTestAccess::State(*main))); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithResumedLot(2);
        c.change();
        // Taken after the deletion, so the other lots are compared at their new places.
        const QByteArray before = Lots();
        EndOfLot();
        const QByteArray after = Lots();
        ASSERT_EQ(after.size(), c.lots * kShort);
        for (int n = 1; n <= c.lots; ++n) {
            // 42 is the unit's count from StartWithResumedLot, unscaled because the multiplier is
            // 0. The stored lots start out with totals such as 1002, so 42 marks the record
            // written by this end of lot.
            if (n == c.storedAt)
                EXPECT_EQ(Total(Record(after, n), 1), 42);
            else
                EXPECT_EQ(Record(after, n), Record(before, n)) << "lot " << n;
        }
    }
}

// Leaving through "Fine" must save a lot number that is right at the next start. Lot 3 becomes 2
// once lot 1 is deleted, and 0 when its own record is gone. With the unit on, the lot's totals are
// stored as well; with it off, the archive must stay as it is.
TEST_F(LotRoad, FineNamesTheResumedLotWhereItStandsNow)
{
    struct Case {
        const char* name;
        bool unitOn;
        std::function<void()> change;
        const char* runLot;
    };
    const Case cases[] = {
        {"unit on, a lot before it deleted", true,
         [this] { ASSERT_TRUE(DeleteLotRecord(TMainTestAccess::State(*main), 1)); }, "   2"},
        {"unit off, a lot before it deleted", false,
         [this] { ASSERT_TRUE(DeleteLotRecord(TMainTestAccess::State(*main), 1)); }, "   2"},
        {"unit off, the lot itself deleted", false,
         [this] { ASSERT_TRUE(DeleteLotRecord(TMainTestAccess::State(*main), 3)); }, "   0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithResumedLot(3);
        if (!c.unitOn) {
            // Silence alone changes nothing in the console: it takes a poll without an answer to
            // mark the unit as off, and the ASSERT makes sure that this has happened.
            sim.SetSilent(true);
            NextPoll();
            ASSERT_FALSE(main->Link().ControlUnitOn);
        }
        c.change();
        const QByteArray before = Lots();
        sim.ClearLog();
        main->Item(QStringLiteral("Fine"))->trigger();
        EXPECT_EQ(Count("V1") + Count("v1"), 0u);  // the exit never zeroes the unit
        if (c.unitOn) {
            EXPECT_EQ(Total(Record(Lots(), 2), 1), 42);
            EXPECT_EQ(Record(Lots(), 2).mid(15, 8), QByteArray("      83"));  // its declared weight kept
        } else {
            EXPECT_EQ(Lots(), before);
        }
        // Twelve bytes are two lines of four characters, each with its CR LF; the first names the
        // lot to resume.
        EXPECT_EQ(File(QStringLiteral("qz7.tmp")).left(12), QByteArray(c.runLot) + "\r\n   3\r\n");
    }
}

TEST_F(LotRoad, EndThatCannotStoreLeavesTheUnitsTotalsAndSaysSo)
{
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* message;
    };
    // The two cases break different steps. One spoils the reply to v2, so there are no final
    // totals to store; the other puts a folder named Bolle.new in the way, so the lot file cannot
    // be written. Both must stop before the zeroing.
    const Case cases[] = {
        {"final totals not read",
         [this] {
             sim.SetLineHandler([this](const std::string& line) -> std::optional<std::string> {
                 if (line == "v2")
                     sim.LateReplyCR(-1);
                 return std::nullopt;
             });
         },
         "Totali finali non letti: la bolla non è stata archiviata e i totali della centralina non sono stati "
         "azzerati."},
        {"lot file not writable", [this] { QDir(dir.Path()).mkdir(QStringLiteral("Bolle.new")); },
         "La bolla non è stata archiviata e i totali della centralina non sono stati azzerati."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Prepare(0);
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        // A folder left by a case would carry its failure into the next one's set-up.
        QDir(dir.File(QStringLiteral("Bolle.new"))).removeRecursively();
        StoreLots(1);
        Start();
        Working(kProgram, {42});
        const QByteArray before = Lots();
        messages.Clear();
        // The failure starts only now, so the set-up and the copy in "before" come from a console
        // that works normally.
        c.fault();
        EndOfLot();
        sim.SetLineHandler({});
        EXPECT_EQ(Lots(), before);
        // No v1 was sent and the unit still holds 42: the count remains available for a later
        // attempt.
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_EQ(sim.Totals()[0], 42);
        const auto errors = messages.Texts(MessageKind::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(S(errors.back()), c.message);
        // Still pending, but not retried at every tick.
        EXPECT_TRUE(main->EndOfLot().AutoEndOfLot);
        EXPECT_EQ(main->EndOfLot().AutoEndRetryPolls, kAutoEndRetryPolls);
        // The retry count was just set to its full value, so the next poll falls within the wait
        // and must not read the totals again.
        const size_t reads = Count("v2");
        NextPoll();
        EXPECT_EQ(Count("v2"), reads);
    }
}

TEST_F(LotRoad, ResumeCommandStartsThePickedLot)
{
    Prepare(0);
    StoreLots(2);
    Start();
    Working(kProgram, {});
    QString caption;
    // The handler plays the operator while the form is open, and its return value is the dialog's
    // result. The cast to a reference throws if another form is shown. Rows count from 0, so row 1
    // is lot 2.
    SetModalHandler([&caption](QDialog& form) {
        auto& picker = dynamic_cast<TListaProgrammi&>(form);
        caption = picker.windowTitle();
        EXPECT_EQ(Control<ListBox>(picker, QStringLiteral("ListaBox"))->count(), 2);
        Control<ListBox>(picker, QStringLiteral("ListaBox"))->setCurrentRow(1);
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Riprende1"))->trigger();
    EXPECT_EQ(S(caption), "Lista Bolle");
    // The lot picker is the program list form under a borrowed title; the title has to be back for
    // the next choice of a program.
    EXPECT_EQ(S(forms->ListaProgrammi->windowTitle()), "Lista Programmi");
    EXPECT_TRUE(main->EndOfLot().ResumeLotPending);
    EXPECT_EQ(main->EndOfLot().ResumeLotNumber, 2);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
    // With multiplier 0 the 1002 g of lot 2 become the preload for grade 1 unscaled, padded here
    // with blanks.
    EXPECT_EQ(S(main->Transfer().PreloadCmds[1]), "8C01    1002");
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("Reload bolla da operatore")));

    TMainTestAccess::State(*main).Machine.ArchivingEnabled = 0;
    main->Item(QStringLiteral("Riprende1"))->trigger();
    EXPECT_EQ(S(messages.Texts(MessageKind::Information).back()),
              "Archiviazione non abilitata, operazione non consentita!");
}

// Clearing must remove both the shown values and the loaded lot behind them. The bands are the
// exception: program 3 has 80-90 for grade 1, which the multiplier 2 turns into 0160-0180.
TEST_F(LotRoad, NewLotFormIsClearedAndShowsProgramOne)
{
    Prepare(2);
    StoreLots(1);
    Start();
    TMainTestAccess::LoadLot(*main, 1);
    TNewBolla& form = *forms->NewBolla;
    ASSERT_EQ(S(Control<QLineEdit>(form, "TotC1")->text()), "    1001");
    EXPECT_EQ(S(Control<QComboBox>(form, "Programma")->currentText()), "MELE");  // the combo follows the program list
    TMainTestAccess::ClearNewLotForm(*main);
    EXPECT_EQ(S(Control<QLabel>(form, "NProgramma")->text()), "01");
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotC1")->text()), "0");
    EXPECT_EQ(S(Control<QLabel>(form, "TotP1")->text()), "");
    EXPECT_EQ(S(Control<QLabel>(form, "Totale")->text()), "0");
    EXPECT_EQ(S(Control<QLineEdit>(form, "Numero")->text()), "");
    EXPECT_EQ(S(form.NoteText()), "");
    // Cleared means no value at all, which differs from a total of 0.
    EXPECT_FALSE(TMainTestAccess::State(*main).Lot.GradeTotals[1].has_value());
    // Program 1 does not exist: the bands stay those of the program loaded last, times 2.
    EXPECT_EQ(S(Control<QLabel>(form, "PesoCal1")->text()), "0160-0180");
}

TEST_F(LotRoad, TypedHeaderOutlivesAStoredLotOpenedDuringTheRun)
{
    Prepare(0);
    QFile::remove(dir.File(QStringLiteral("bolle.dat")));
    StoreLots(2);
    Start();
    Working(kProgram, {});
    sim.AddTotals({40});
    Header("L7", "P9", "Verdi");
    // Lotti > Modifica opens stored lot 1 into the current lot, and is cancelled.
    SetModalHandler([this](QDialog& form) {
        // The list is accepted so that lot 1 gets loaded, while any other form is cancelled; that
        // leaves the lot opened but not modified.
        if (&form != forms->ListaBolle.get())
            return int(QDialog::Rejected);
        Control<ListBox>(*forms->ListaBolle, QStringLiteral("ListaBox"))->setCurrentRow(0);
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Modifica2"))->trigger();
    SetModalHandler({});
    // Proves that the current lot really was replaced by stored lot 1. Otherwise the header checks
    // below would pass without testing anything.
    ASSERT_EQ(S(TMainTestAccess::State(*main).Lot.LotCode.trimmed()), "L1");

    EndOfLot();
    const QByteArray r = Record(Lots(), 3);
    EXPECT_EQ(r.mid(23, 10), QByteArray("L7    P9  "));
    EXPECT_EQ(r.mid(33, 5), QByteArray("Verdi"));
    EXPECT_EQ(Total(r, 1), 40);
    // The header kept for the run is dropped once its lot is stored, so it cannot reach the next
    // one.
    EXPECT_TRUE(main->EndOfLot().RunHeader.LotCode.isEmpty());
}

TEST_F(LotRoad, LotDataDialogKeepsItsHeaderWhenCancelled)
{
    Prepare(0);
    Start();
    Header("L1", "P1", "Rossi");
    // Cancel has to come first: it must leave "L1" and "bio" in place, whereas accepting replaces
    // them for good. The producer code is not touched by the handler and stays "P1" both times.
    for (int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(result);
        SetModalHandler([result](QDialog& form) {
            auto& data = dynamic_cast<TModDati&>(form);
            Control<QLineEdit>(data, "Numero")->setText(QStringLiteral("L2"));
            Control<QLineEdit>(data, "Note")->setText(QStringLiteral("nuova"));
            return result;
        });
        main->Item(QStringLiteral("Dati1"))->trigger();
        EXPECT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Numero")->text()), result == QDialog::Accepted ? "L2" : "L1");
        EXPECT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Note")->text()),
                  result == QDialog::Accepted ? "nuova" : "bio");
        EXPECT_EQ(S(Control<QLineEdit>(*forms->ModDati, "Codice")->text()), "P1");
    }
}

}  // namespace
