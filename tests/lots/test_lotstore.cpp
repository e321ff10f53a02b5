// The lot store on bolle.dat: the form stored as a record and loaded back, the weight texts, the
// counter preloads, the missing-program pick, and the resumed lot found again after a delete.
#include "FormControl.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "lots/LotStore.h"
#include "lots/ResumedLotRecords.h"
#include "lots/TNewBolla.h"
#include "storage/LotFile.h"
#include "storage/SharedState.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The program-wide state the forms and the store under test work on.
TSharedState& TestState()
{
    // One instance lives for the whole run and is shared by the tests here, so a value left behind
    // by one test would reach the next unless it is reset first.
    static TSharedState state;
    return state;
}

// The state's bolle.dat.
LotArchiveFile Archive()
{
    // Built anew on each call, so it takes the DataDir and LongLotRecords of that moment; DataDir
    // must point at the test's folder before the first call.
    return LotArchiveFile(TestState().DataDir, TestState().LongLotRecords);
}

// The current lot as record n of the archive, and record n removed.
bool WriteLotRecord(int n)
{
    // Writes whatever TestState().Lot holds at the call, so a test fills the lot first. Records
    // are numbered from 1.
    return Archive().WriteLotRecord(n, TestState().Lot, TestState().Program.GradeNames, nullptr);
}

bool DeleteLotRecord(int n)
{
    return Archive().DeleteLotRecord(n, nullptr);
}

std::string S(const QString& s)
{
    return s.toStdString();
}

// The three program callbacks are scripted by known, listed and picks, and what they were asked is
// kept in loads and pickerShown. A test sets the first group before a load and checks the second
// after it.
class LotStoreFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form member is constructed before SetUp runs and was given this same object.
        // Assigning into it clears the fields without moving the object, so references taken
        // earlier stay valid.
        TestState() = TSharedState{};
        TestState().DataDir = dir.Path();
        // Gram mode is the starting point; the kilogram tests set this to 0 before they fill the
        // form.
        TestState().Machine.TotalsInGrams = 1;
        // Notes the number even when the load fails, so loads shows attempts and not successes.
        programs.LoadProgram = [this](int n) {
            loads.push_back(n);
            return known.contains(n);
        };
        programs.FillProgramList = [this] {
            TProgramList& list = TestState().Programs;
            // Slot 0 is a filler, so the programs start at index 1 while the picker's rows start
            // at 0. With {2, 5, 9} listed, row 1 is ProgramNumbers[2], program 5. ProgramCount
            // leaves the filler out.
            list.ProgramNumbers = QList<int>{0} + listed;
            list.ProgramCount = int(listed.size());
        };
        // Plays back picks from the front, -1 standing for Cancel, and goes on answering Cancel
        // once they run out. A lot whose program lies beyond the list is asked again after each
        // Cancel, so its picks must end with a row.
        programs.PickProgram = [this] {
            ++pickerShown;
            if (picks.empty())
                return -1;
            const int row = picks.front();
            picks.erase(picks.begin());
            return row;
        };
    }
    LotStore Store() { return LotStore(TestState(), false, nullptr, programs); }
    // A form holding a lot as the end of a lot leaves it.
    void FillForm()
    {
        Control<QLabel>(form, "NProgramma")->setText(QStringLiteral(" 7"));
        Control<QLineEdit>(form, "Numero")->setText(QStringLiteral("L12"));
        Control<QLineEdit>(form, "CodProd")->setText(QStringLiteral("P1"));
        Control<QLineEdit>(form, "NomeProd")->setText(QStringLiteral("Rossi Mario"));
        // The line break is there to be dropped: the note is expected in the record as "abcd".
        Control<QPlainTextEdit>(form, "Note")->setPlainText(QStringLiteral("ab\ncd"));
        Control<QDateEdit>(form, "DataBolla")->setDate(QDate(2007, 3, 5));
        // The 33 seconds have no place in the five time characters of the record and must come
        // back as 0.
        Control<QTimeEdit>(form, "TimeBolla")->setTime(QTime(14, 7, 33));
        Control<QLineEdit>(form, "TotalePart")->setText(QStringLiteral("88"));
        for (int k = 1; k <= 15; ++k)
            Control<QLineEdit>(form, QStringLiteral("TotC%1").arg(k))->setText(QStringLiteral("       0"));
        Control<QLineEdit>(form, "TotC1")->setText(QStringLiteral("    1234"));
        Control<QLineEdit>(form, "TotC3")->setText(QStringLiteral("12345"));
        Control<QLabel>(form, "Lavorato")->setText(QStringLiteral("   13579"));
        Control<QLineEdit>(form, "Pesato")->setText(QStringLiteral("      50"));
        Control<QLineEdit>(form, "NonPesato")->setText(QStringLiteral("80"));
    }
    // Records have a fixed size and follow each other without separators, so record 2 starts at
    // byte 195. Past the end of the file mid() gives fewer bytes or none, hence the size check
    // before the fields are compared.
    QByteArray Record(int n, int size = 195) const
    {
        return dir.Read(QStringLiteral("bolle.dat")).mid((n - 1) * size, size);
    }

    // Members are constructed in this order and destroyed in reverse, so the folder and the
    // message recorder are there before the form and outlive it.
    TempDir dir;
    RecordingMessages messages;
    TNewBolla form{TestState()};
    LotStore::Programs programs;
    QList<int> known{7};
    QList<int> listed{7};
    std::vector<int> loads;
    std::vector<int> picks;
    int pickerShown = 0;
    // Indexed by grade number, so 13 slots are needed to reach grade 12.
    std::array<QString, 13> preload;
};

// Stores from one form and loads into another, so the texts checked at the end can only have come
// through the record and the store, not from widgets that still held them.
TEST_F(LotStoreFile, StoredLotLoadsBackIntoTheFormAndThePreloads)
{
    FillForm();
    ASSERT_TRUE(form.StoreLot(Store(), 1));
    const QByteArray r = Record(1);
    ASSERT_EQ(r.size(), 195);
    // The fields are padded to fixed widths: program 2, date 8, time 5, declared weight 8, lot
    // code 6, producer code 4, name 20 and note 30, together 83. Numbers are aligned right, texts
    // left.
    EXPECT_EQ(r.left(83),
              QByteArray(" 705-03-0714:07      88L12   P1  Rossi Mario         abcd") + QByteArray(26, ' '));
    // Grade k starts at 83 + 8 * (k - 1), so grade 3 is at 99. Twelve grades end at 179, where the
    // two reject fields of 8 follow and close the record at 195.
    EXPECT_EQ(r.mid(83, 8), QByteArray("    1234"));
    EXPECT_EQ(r.mid(99, 8), QByteArray("   12345"));
    EXPECT_EQ(r.mid(179, 16), QByteArray("      50      80"));
    // Storing also leaves the lot in the shared state, with '-' in the date and the time cut to
    // the minute.
    EXPECT_EQ(S(TestState().Lot.LotDate), "05-03-07");
    EXPECT_EQ(S(TestState().Lot.LotTime), "14:07");

    TNewBolla shown{TestState()};
    LotStore store(TestState(), false, nullptr, programs);
    // A leftover text and an emptied lot make sure the load overwrites what was shown before and
    // doesn't merely leave matching values in place.
    Control<QLineEdit>(shown, "NomeProd")->setText(QStringLiteral("a lot shown before"));
    TestState().Lot = TLotRecord{};
    EXPECT_TRUE(shown.LoadLot(store, QStringLiteral("1"), 0, preload));
    // The first program asked for must be the one in the lot's record.
    EXPECT_EQ(loads.front(), 7);
    EXPECT_EQ(S(Control<QLabel>(shown, "NProgramma")->text()), " 7");
    EXPECT_EQ(Control<QDateEdit>(shown, "DataBolla")->date(), QDate(2007, 3, 5));
    EXPECT_EQ(Control<QTimeEdit>(shown, "TimeBolla")->time(), QTime(14, 7, 0));
    // The date was stored with '-' and is turned to '/' on loading, so the state's text differs
    // from the bytes in the file.
    EXPECT_EQ(S(TestState().Lot.LotDate), "05/03/07");
    // Texts come back with the padding of their record fields, here 6 characters for the lot code
    // and 4 for the producer code.
    EXPECT_EQ(S(Control<QLineEdit>(shown, "Numero")->text()), "L12   ");
    EXPECT_EQ(S(Control<QLineEdit>(shown, "CodProd")->text()), "P1  ");
    EXPECT_EQ(S(Control<QLineEdit>(shown, "NomeProd")->text()), "Rossi Mario         ");  // the record's own name
    EXPECT_EQ(S(shown.NoteText().trimmed()), "abcd");
    EXPECT_EQ(S(Control<QLineEdit>(shown, "TotalePart")->text()), "      88");
    EXPECT_EQ(S(Control<QLineEdit>(shown, "TotC3")->text()), "   12345");
    EXPECT_EQ(S(Control<QLineEdit>(shown, "Pesato")->text()), "      50");
    // A preload is "8C", the grade in two digits and the value in 8 characters. With 0 as the unit
    // weight the total goes in unchanged, so 1234 g stays 1234.
    EXPECT_EQ(S(preload[1]), "8C01    1234");
    EXPECT_EQ(S(preload[3]), "8C03   12345");
    EXPECT_EQ(S(preload[12]), "8C12       0");
}

// Fills a TLotRecord directly and expects the same first 83 bytes and reject fields as the form
// gives, so both ways into the store must agree on the layout.
TEST_F(LotStoreFile, ARecordIsStoredAndLoadedWithoutAForm)
{
    TLotRecord lot;
    lot.LotProgramCode = QStringLiteral(" 7");
    lot.LotDate = QStringLiteral("05-03-07");
    lot.LotTime = QStringLiteral("14:07");
    lot.LotDeclaredWeight = QStringLiteral("88");
    lot.LotCode = QStringLiteral("L12");
    lot.LotProducerCode = QStringLiteral("P1");
    lot.LotProducerName = QStringLiteral("Rossi Mario");
    lot.LotNote = QStringLiteral("abcd");
    // Grades are counted from 1, so slot 0 is left alone.
    for (int k = 1; k <= 15; ++k)
        lot.GradeTotals[size_t(k)] = 0;
    lot.GradeTotals[1] = 1234;
    lot.GradeTotals[3] = 12345;
    lot.LotBenchRejects = 50;
    lot.LotSortingRejects = 80;
    ASSERT_TRUE(Store().SaveLot(1, lot, {}));
    const QByteArray r = Record(1);
    EXPECT_EQ(r.left(83),
              QByteArray(" 705-03-0714:07      88L12   P1  Rossi Mario         abcd") + QByteArray(26, ' '));
    EXPECT_EQ(r.mid(99, 8), QByteArray("   12345"));
    EXPECT_EQ(r.mid(179, 16), QByteArray("      50      80"));

    // Emptied so that the figures checked below must have been read from the file.
    TestState().Lot = TLotRecord{};
    const auto loaded = Store().LoadLot(QStringLiteral("1"), 10, preload);
    // LoadLot returns an optional; the test has to stop here when it is empty, as the next lines
    // dereference it.
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->ProgramLoaded);
    EXPECT_EQ(loaded->Program, 7);
    const TLotRecord& back = TestState().Lot;
    EXPECT_EQ(back.GradeTotals[3], 12345);
    EXPECT_EQ(back.LotBenchRejects, 50);
    EXPECT_EQ(back.LotSortingRejects, 80);
    EXPECT_EQ(S(back.LotDate), "05/03/07");  // read back with '/'
    // The second argument of LoadLot is the unit weight: 12345 over 10 is 1234.5 and the preload
    // shows 1234, while the total in the lot stays 12345.
    EXPECT_EQ(S(preload[3]), "8C03    1234");
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotStoreFile, PreloadsAreInUnitWeightsAndTheTimeIsCompleted)
{
    // A reference into the shared state, not a copy, so the time checked after the load is the one
    // LoadLot left there.
    TLotRecord& lot = TestState().Lot;
    lot.LotProgramCode = QStringLiteral(" 7");
    lot.LotDate = QStringLiteral("05-03-07");
    // The blank in place of the first digit must be read as 09:05, both in the time edit and in
    // the lot's own text.
    lot.LotTime = QStringLiteral(" 9:05");
    for (int k = 1; k <= 12; ++k)
        lot.GradeTotals[size_t(k)] = 0;
    lot.GradeTotals[3] = 12345;
    ASSERT_TRUE(WriteLotRecord(1));
    EXPECT_TRUE(form.LoadLot(Store(), QStringLiteral("1"), 10, preload));
    EXPECT_EQ(S(preload[3]), "8C03    1234");
    EXPECT_EQ(Control<QTimeEdit>(form, "TimeBolla")->time(), QTime(9, 5, 0));
    EXPECT_EQ(S(lot.LotTime), "09:05");
    EXPECT_EQ(Control<QDateEdit>(form, "DataBolla")->date(), QDate(2007, 3, 5));
}

TEST_F(LotStoreFile, KilogramDisplayTextsAreStoredAsExactGrams)
{
    // The text shown in TotC1, the display mode it is read in, and the 8 bytes expected for grade
    // 1.
    struct Case {
        int inGrams;
        const char* shown;
        const char* stored;
    };
    // Above 1,000,000 g the run display shows kilograms also in gram mode.
    const Case cases[] = {{1, "1000.3", " 1000300"},
                          {1, "1234567", " 1234567"},
                          {0, "  12.5", "   12500"},
                          {0, "0.0005", "       0"},
                          {0, "   0.0", "       0"}};
    // A text with a decimal point is kilograms in either mode: "1000.3" gives 1000300 g even with
    // inGrams 1, while "1234567" without a point stays grams there. 0.0005 kg is half a gram and
    // is stored as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TestState().Machine.TotalsInGrams = c.inGrams;
        // Filled again for each case, then the texts that matter are overwritten, so no case sees
        // the edits of the one before.
        FillForm();
        Control<QLineEdit>(form, "TotC1")->setText(QString::fromLatin1(c.shown));
        Control<QLabel>(form, "Lavorato")->setText(QStringLiteral("1.0"));
        Control<QLineEdit>(form, "Pesato")->setText(QStringLiteral("0.0"));
        Control<QLineEdit>(form, "NonPesato")->setText(QStringLiteral("0.0"));
        // Each case writes over record 2, which Record(2) finds from byte 195 on.
        ASSERT_TRUE(form.StoreLot(Store(), 2));
        EXPECT_EQ(Record(2).mid(83, 8), QByteArray(c.stored));
    }
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

// One unreadable grade total refuses the whole lot. The check must come before the file is
// touched, as bolle.dat is not even created.
TEST_F(LotStoreFile, TotalThatIsNotANumberStoresNothing)
{
    TestState().Machine.TotalsInGrams = 0;
    FillForm();
    Control<QLineEdit>(form, "TotC4")->setText(QStringLiteral("abc"));
    EXPECT_FALSE(form.StoreLot(Store(), 1));
    EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{QStringLiteral("'abc' non è un numero valido")});
    EXPECT_FALSE(dir.Exists(QStringLiteral("bolle.dat")));
}

TEST_F(LotStoreFile, ClosedTableIsReportedAndTouchesNothing)
{
    // The second constructor argument marks the table as closed; elsewhere in these tests it is
    // false.
    LotStore store(TestState(), true, nullptr, programs);
    const QString closed = QStringLiteral("Archivio non disponibile: il database MySQL non è collegato.");
    // 0 can't be mistaken for a lot, since records count from 1.
    EXPECT_EQ(store.NextFreeLotNumber(), 0);
    FillForm();
    EXPECT_FALSE(form.StoreLot(store, 1));
    // A marker text: a refused load must leave the form as it was.
    Control<QLineEdit>(form, "Numero")->setText(QStringLiteral("shown"));
    EXPECT_FALSE(form.LoadLot(store, QStringLiteral("1"), 0, preload));
    EXPECT_EQ(S(Control<QLineEdit>(form, "Numero")->text()), "shown");
    EXPECT_TRUE(loads.empty());
    // One message for each of the three refused calls: the free number, the store and the load.
    EXPECT_EQ(messages.Texts(MessageKind::Error), (std::vector<QString>{closed, closed, closed}));
    EXPECT_FALSE(dir.Exists(QStringLiteral("bolle.dat")));
}

// Program 7 is never among the known ones, so its load fails and the outcome depends on how many
// programs are listed and what is picked.
TEST_F(LotStoreFile, MissingProgramIsReplacedByAPick)
{
    struct Case {
        const char* name;
        QList<int> listed;
        std::vector<int> picks;
        // How often the picker must have come up: three times for two cancels and a pick, and not
        // at all when there is nothing to pick from.
        int shown;
        const char* program;
        bool loaded;
    };
    const Case cases[] = {
        // 7 lies beyond a list of 3: the picker comes back after each Cancel until a pick.
        {"pick after two cancels", {2, 5, 9}, {-1, -1, 1}, 3, "05", true},
        // 7 is within a list of 9: one Cancel ends it and the lot keeps its program.
        {"cancel within the list", {1, 2, 3, 4, 5, 6, 8, 9, 10}, {-1}, 1, " 7", false},
        {"no program at all", {}, {}, 0, " 7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState().Lot = TLotRecord{};
        TestState().Lot.LotProgramCode = QStringLiteral(" 7");
        ASSERT_TRUE(WriteLotRecord(1));
        // The callbacks read these members when they are called, so they must be set before
        // LoadLot.
        known = {2, 5, 9};
        listed = c.listed;
        TestState().Programs.ProgramCount = int(c.listed.size());
        picks = c.picks;
        pickerShown = 0;
        loads.clear();
        messages.Clear();
        EXPECT_EQ(form.LoadLot(Store(), QStringLiteral("1"), 0, preload), c.loaded);
        EXPECT_EQ(pickerShown, c.shown);
        // The label and the lot must agree: a pick replaces the program in both, a cancel leaves "
        // 7" in both. Row 1 of {2, 5, 9} is program 5, written "05".
        EXPECT_EQ(S(Control<QLabel>(form, "NProgramma")->text()), c.program);
        EXPECT_EQ(S(TestState().Lot.LotProgramCode), c.program);
        if (c.listed.isEmpty()) {
            EXPECT_EQ(messages.Texts(MessageKind::Information),
                      std::vector<QString>{QStringLiteral("Archivio Programmi Vuoto, Rilavorazione impossibile.")});
        }
        if (c.loaded) {
            EXPECT_EQ(loads.back(), 5);  // the bands shown are the picked program's
        }
    }
}

TEST_F(LotStoreFile, ProducerOfTheLotIsChosenInTheCombo)
{
    // Codes are compared exactly, as the record keeps them (4 characters); the last match wins.
    TestState().Producers.ProducerCodes = {QString(), QStringLiteral("A   "), QStringLiteral("P1  "),
                                           QStringLiteral("P1  ")};
    Control<QComboBox>(form, "Produttori")
        ->addItems({QStringLiteral("(A) Alfa"), QStringLiteral("(P1) Primo"), QStringLiteral("(P1) Bis")});
    // The codes have a filler at index 0 and the combo has none, so code i belongs to row i - 1.
    // "P1" is padded to "P1  " by its record, matches codes 2 and 3, and the later one gives row
    // 2.
    const struct {
        const char* code;
        int row;
        // On a match the name edit takes the combo's text in place of the record's name. "p1"
        // matches nothing because of its case, so the stored name is shown with its padding to 20.
        const char* name;
    } cases[] = {{"P1", 2, "(P1) Bis"}, {"p1", 0, "Rossi               "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TestState().Lot = TLotRecord{};
        TestState().Lot.LotProgramCode = QStringLiteral(" 7");
        TestState().Lot.LotProducerCode = QString::fromLatin1(c.code);
        TestState().Lot.LotProducerName = QStringLiteral("Rossi");
        ASSERT_TRUE(WriteLotRecord(1));
        // Back to the first row, so that the first case has to move the selection and the second
        // must end at row 0.
        Control<QComboBox>(form, "Produttori")->setCurrentIndex(0);
        form.LoadLot(Store(), QStringLiteral("1"), 0, preload);
        EXPECT_EQ(Control<QComboBox>(form, "Produttori")->currentIndex(), c.row);
        EXPECT_EQ(S(Control<QLineEdit>(form, "NomeProd")->text()), c.name);
    }
}

// A lot is remembered with its record number and looked for again after the archive changed.
// Records behind a deleted one move up by one, so the number alone no longer tells which lot it
// was.
TEST(ResumedLot, FoundAgainWhereADeleteMovedIt)
{
    TempDir dir;
    RecordingMessages messages;
    TestState() = TSharedState{};
    TestState().DataDir = dir.Path();
    // Starts from a removed file, so each case gets exactly LOT1 to LOT3 whatever the case before
    // did. A failed ASSERT here leaves only the lambda, not the test.
    auto writeLots = [] {
        QFile::remove(Archive().Path());
        for (int n = 1; n <= 3; ++n) {
            TestState().Lot.LotCode = QStringLiteral("LOT%1").arg(n);
            ASSERT_TRUE(WriteLotRecord(n));
        }
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        // The record number expected afterwards, 0 when the lot is no longer there.
        int found;
    };
    const Case cases[] = {
        {"unchanged", [] {}, 3},
        {"a lot before it deleted", [] { ASSERT_TRUE(DeleteLotRecord(1)); }, 2},
        {"the lot itself deleted", [] { ASSERT_TRUE(DeleteLotRecord(3)); }, 0},
        {"another lot written over it",
         [] {
             TestState().Lot.LotCode = QStringLiteral("OTHER");
             ASSERT_TRUE(WriteLotRecord(3));
         },
         0},
        {"archive emptied", [] { QFile::remove(Archive().Path()); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLots();
        // New for each case, so nothing remembered in an earlier one can answer the first Locate.
        ResumedLotRecords records;
        EXPECT_EQ(records.Locate(Archive(), 3), 3);  // nothing remembered: taken as it is
        records.Remember(Archive(), 3);
        c.change();
        // Still asked with the old number 3. After record 1 is deleted, LOT3 is record 2 and that
        // number must come back.
        EXPECT_EQ(records.Locate(Archive(), 3), c.found);
    }
    writeLots();
    TestState().Lot.LotDeclaredWeight = QStringLiteral("88");
    ASSERT_TRUE(WriteLotRecord(2));
    EXPECT_EQ(S(ResumedLotRecords::DeclaredWeight(Archive(), 2)), "      88");
    // A number beyond the three records gives an empty text, not a padded blank field.
    EXPECT_EQ(S(ResumedLotRecords::DeclaredWeight(Archive(), 9)), "");
}

}  // namespace
