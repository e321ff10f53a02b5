// The lot store, the lot list and the producers on the tables bolle and produttori of the
// throwaway MariaDB.
#include "DatasetTestAccess.h"
#include "FormControl.h"
#include "RecordingMessages.h"
#include "TableQuery.h"
#include "TestDb.h"
#include "lots/LotListFill.h"
#include "lots/LotStore.h"
#include "lots/ProducerTable.h"
#include "lots/TModDati.h"
#include "lots/TNewBolla.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/SharedState.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// The program-wide state the forms and the store under test work on.
TSharedState& TestState()
{
    static TSharedState state;
    return state;
}

std::string S(const QString& s)
{
    return s.toStdString();
}

class LotStoreTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestDb::Available()) << "run through ctest: the MariaDB fixture is needed";
        // Resets the contents, not the object, because the form was built on it before SetUp ran.
        TestState() = TSharedState{};
        // Gram mode is the default of these tests; those about kilograms change it themselves.
        TestState().Machine.TotalsInGrams = 1;
        for (const char* t : {"bolle", "produttori"})
            TestDb::DropTable(QString::fromLatin1(t));
        conn = TestDb::Connection();
        ASSERT_TRUE(CreateArchiveTables(*conn)) << S(conn->LastError());
        lots = std::make_unique<Dataset>(*conn, QStringLiteral("bolle"), LotTableColumns());
        producers = std::make_unique<Dataset>(*conn, QStringLiteral("produttori"), ProducerTableColumns());
        ASSERT_TRUE(lots->Open()) << S(lots->LastError());
        ASSERT_TRUE(producers->Open());
        programs.LoadProgram = [](int) { return true; };
        programs.FillProgramList = [] {};
        programs.PickProgram = [] { return -1; };
    }
    // Makes a new store for each call; what must last between calls is in TestState and the
    // tables.
    LotStore Store() { return LotStore(TestState(), true, lots.get(), programs); }
    // Changes the tables past the datasets, so both are refreshed afterwards; otherwise they could
    // go on with the rows they had.
    void Sql(const QString& sql)
    {
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(q.exec(sql)) << S(sql);
        ASSERT_TRUE(lots->Refresh());
        ASSERT_TRUE(producers->Refresh());
    }
    // One value of a row of bolle, as text.
    QString Value(int lot, const QString& column) { return LotValue(conn->Database(), lot, column); }
    int Rows() { return LotRows(conn->Database()); }
    void FillForm()
    {
        Control<QLabel>(form, "NProgramma")->setText(QStringLiteral("07"));
        Control<QLineEdit>(form, "Numero")->setText(QStringLiteral("L12"));
        Control<QLineEdit>(form, "CodProd")->setText(QStringLiteral("P1"));
        // The line break is there to be dropped: the row gets "abcd".
        Control<QPlainTextEdit>(form, "Note")->setPlainText(QStringLiteral("ab\ncd"));
        Control<QDateEdit>(form, "DataBolla")->setDate(QDate(2007, 3, 5));
        // The 33 seconds are not kept; the row gets 14:07:00.
        Control<QTimeEdit>(form, "TimeBolla")->setTime(QTime(14, 7, 33));
        Control<QLineEdit>(form, "TotalePart")->setText(QStringLiteral("88"));
        // Grade k gets the name Ck and 100 * k g, so each column can be told from the others.
        for (int k = 1; k <= 15; ++k) {
            Control<QLabel>(form, QStringLiteral("NomeCal%1").arg(k))->setText(QStringLiteral("C%1").arg(k));
            Control<QLineEdit>(form, QStringLiteral("TotC%1").arg(k))->setText(QString::number(100 * k));
        }
        Control<QLabel>(form, "Lavorato")->setText(QStringLiteral("   12000"));
        Control<QLineEdit>(form, "Pesato")->setText(QStringLiteral("      50"));
        Control<QLineEdit>(form, "NonPesato")->setText(QStringLiteral("80"));
    }

    RecordingMessages messages;
    std::unique_ptr<MySqlConnection> conn;
    std::unique_ptr<Dataset> lots;
    std::unique_ptr<Dataset> producers;
    TNewBolla form{TestState()};
    LotStore::Programs programs;
    std::array<QString, 13> preload;
};

TEST_F(LotStoreTable, NextFreeNumberIsTheLowestTheTableDoesNotHold)
{
    EXPECT_EQ(Store().NextFreeLotNumber(), 1);
    Sql(QStringLiteral("INSERT INTO bolle (num_bolla) VALUES (1), (2), (3), (5)"));
    EXPECT_EQ(Store().NextFreeLotNumber(), 4);
    FillForm();
    ASSERT_TRUE(form.StoreLot(Store(), 4));
    // 4 has closed the gap and 5 was taken, so 6 follows.
    EXPECT_EQ(Store().NextFreeLotNumber(), 6);
    Sql(QStringLiteral("DELETE FROM bolle"));
    // seq_1_to_99998 is a table of MariaDB's sequence engine that yields the numbers 1 to 99998.
    // With these taken, 99999 is free, and once that is taken too, the search goes on to 100000:
    // five digits are no limit.
    Sql(QStringLiteral("INSERT INTO bolle (num_bolla) SELECT seq FROM seq_1_to_99998"));
    EXPECT_EQ(Store().NextFreeLotNumber(), 99999);
    Sql(QStringLiteral("INSERT INTO bolle (num_bolla) VALUES (99999)"));
    EXPECT_EQ(Store().NextFreeLotNumber(), 100000);
}

// Stores twice under number 7. The first call adds the row, the second finds it and changes it, so
// the count stays 1.
TEST_F(LotStoreTable, SaveAppendsANewNumberAndEditsAnExistingOne)
{
    FillForm();
    ASSERT_TRUE(form.StoreLot(Store(), 7));
    EXPECT_EQ(Rows(), 1);
    // Expected texts by column. The keys are put into the query as they are, so an SQL expression
    // such as DATE_FORMAT works too; it gives the date a fixed form.
    const std::pair<const char*, const char*> columns[] = {
        {"cod_program", "07"},
        {"codice_bolla", "L12"},
        {"DATE_FORMAT(data_bolla, '%Y-%m-%d %H:%i:%s')", "2007-03-05 14:07:00"},
        {"totpartita", "88"},
        {"cod_prod", "P1"},
        {"note", "abcd"},
        {"nomcal15", "C15"},
        {"totcal1", "100"},
        {"totcal15", "1500"},
        {"totale", "12000"},
        {"totcalscarto", "50"},
        {"totcalselez1", "80"},
        {"totcalselez2", "0"},
    };
    for (const auto& [column, value] : columns)
        EXPECT_EQ(S(Value(7, QString::fromLatin1(column))), value) << column;

    Control<QLineEdit>(form, "TotC1")->setText(QStringLiteral("999"));
    Control<QLineEdit>(form, "TotalePart")->clear();  // an empty declared weight stores 0
    ASSERT_TRUE(form.StoreLot(Store(), 7));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(S(Value(7, "totcal1")), "999");
    EXPECT_EQ(S(Value(7, "totpartita")), "0");
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotStoreTable, KilogramTextsBecomeWholeGrams)
{
    // shown goes into the form and stored is the whole number of grams expected in the row. 12.5
    // kg is 12500 g; 0.0005 kg is half a gram and becomes 0; 1000.3 has a point and is read as
    // kilograms even in gram mode.
    struct Case {
        int inGrams;
        const char* shown;
        const char* stored;
    };
    // In gram mode the run display turns to kilograms above 1,000,000 g: those texts store too.
    const Case cases[] = {{0, "  12.5", "12500"}, {0, "0.0005", "0"}, {1, "1000.3", "1000300"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TestState().Machine.TotalsInGrams = c.inGrams;
        FillForm();
        Control<QLineEdit>(form, "TotC1")->setText(QString::fromLatin1(c.shown));
        Control<QLabel>(form, "Lavorato")->setText(QString::fromLatin1(c.shown));
        // FillForm left grams here, which kilogram mode would read as kilograms; zero keeps the
        // rejects out of the case.
        Control<QLineEdit>(form, "Pesato")->setText(QStringLiteral("0.0"));
        Control<QLineEdit>(form, "NonPesato")->setText(QStringLiteral("0.0"));
        ASSERT_TRUE(form.StoreLot(Store(), ++n));
        EXPECT_EQ(S(Value(n, "CAST(totcal1 AS DECIMAL(20,0))")), c.stored);
        EXPECT_EQ(S(Value(n, "CAST(totale AS DECIMAL(20,0))")), c.stored);
    }
}

TEST_F(LotStoreTable, FigureThatIsNotANumberPostsNoRow)
{
    struct Case {
        int inGrams;
        // Puts one bad text into a form that is otherwise complete, so the error can only come
        // from that field.
        std::function<void(TNewBolla&)> spoil;
        const char* message;
    };
    // A grade takes no stray letter, and the declared weight takes whole numbers only, so 12.5 is
    // refused. In kilogram mode an empty Pesato is an error too, whereas an empty TotalePart
    // counts as 0.
    const Case cases[] = {
        {1, [](TNewBolla& f) { Control<QLineEdit>(f, "TotC3")->setText(QStringLiteral("12x")); },
         "'12x' non è un numero intero valido"},
        {1, [](TNewBolla& f) { Control<QLineEdit>(f, "TotalePart")->setText(QStringLiteral("12.5")); },
         "'12.5' non è un numero intero valido"},
        {0, [](TNewBolla& f) { Control<QLineEdit>(f, "Pesato")->setText(QString()); }, "'' non è un numero valido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestState().Machine.TotalsInGrams = c.inGrams;
        // Fills the whole form again, which also mends the field the case before spoiled.
        FillForm();
        c.spoil(form);
        messages.Clear();
        EXPECT_FALSE(form.StoreLot(Store(), 1));
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{QString::fromUtf8(c.message)});
    }
}

TEST_F(LotStoreTable, ReadOnlyTableStoresNothingAndSaysSo)
{
    FillForm();
    ASSERT_TRUE(form.StoreLot(Store(), 1));
    // Made read-only after the first store, so there is a row whose old value, 100, can be seen to
    // survive.
    DatasetTestAccess::SetReadOnly(*lots, true);
    Control<QLineEdit>(form, "TotC1")->setText(QStringLiteral("555"));
    EXPECT_FALSE(form.StoreLot(Store(), 1));
    EXPECT_EQ(S(Value(1, "totcal1")), "100");
    EXPECT_EQ(
        messages.Texts(MessageKind::Error),
        std::vector<QString>{QStringLiteral("Archivio bolle in sola lettura: la bolla 1 non è stata archiviata.")});
}

TEST_F(LotStoreTable, LoadReadsTheRowAndReportsAMissingOne)
{
    Sql(QStringLiteral(
        "INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, cod_prod, totcal1, totcal2, "
        "totcal13, totcalscarto, totcalselez1, totpartita, note) VALUES (7, 'L7', '2007-03-05 09:05:00', "
        "'07', 'P1', 12.5, 13.5, 40, 50, NULL, 88.5, 'nota')"));
    // A name left from an earlier lot; loading must empty it so that it does not pass for the
    // producer of lot 7.
    TestState().Lot.LotProducerName = QStringLiteral("kept from before");
    EXPECT_TRUE(form.LoadLot(Store(), QStringLiteral("7"), 0, preload));
    const TLotRecord& lot = TestState().Lot;
    EXPECT_EQ(S(lot.LotDate), "05/03/2007");
    EXPECT_EQ(S(lot.LotTime), "09:05:00");
    EXPECT_EQ(S(lot.LotDeclaredWeight), "88");  // halves to even
    // 12.5 goes down to 12 and 13.5 up to 14, by the same rule as the declared weight.
    EXPECT_EQ(lot.GradeTotals[1], 12);
    EXPECT_EQ(lot.GradeTotals[2], 14);
    EXPECT_EQ(lot.GradeTotals[13], 40);
    EXPECT_EQ(lot.LotBenchRejects, 50);
    // A NULL column stays without a value and is not turned into 0.
    EXPECT_FALSE(lot.LotSortingRejects.has_value());  // null
    EXPECT_EQ(S(lot.LotProducerName), "");
    EXPECT_EQ(Control<QDateEdit>(form, "DataBolla")->date(), QDate(2007, 3, 5));
    EXPECT_EQ(Control<QTimeEdit>(form, "TimeBolla")->time(), QTime(9, 5, 0));
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotC2")->text()), "14");
    EXPECT_EQ(S(form.NoteText()), "nota");
    // The command carries the rounded 12 g, filled with blanks to eight places.
    EXPECT_EQ(S(preload[1]), "8C01      12");

    Control<QLineEdit>(form, "Numero")->setText(QStringLiteral("shown"));
    // Lot 8 does not exist, yet the call returns true and reports it by message. The form is
    // filled again from the current lot, which replaces "shown" by L7.
    EXPECT_TRUE(form.LoadLot(Store(), QStringLiteral("8"), 0, preload));
    EXPECT_EQ(messages.Texts(MessageKind::Information), std::vector<QString>{QStringLiteral("bolla not located8")});
    EXPECT_EQ(S(Control<QLineEdit>(form, "Numero")->text()), "L7");  // the current lot, as it was
}

TEST_F(LotStoreTable, LotListShowsEveryRow)
{
    // Entry 0 is unused and the count is 2: the numbers 5 and 7 stand at 1 and 2, each with the
    // name at the same index.
    TestState().Programs.ProgramCount = 2;
    TestState().Programs.ProgramNumbers = {0, 5, 7};
    TestState().Programs.ProgramNames = {QString(), QStringLiteral("PERE"), QStringLiteral("MELE")};
    Sql(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, cod_prod, note) VALUES "
                       "(7, 'L7', '2007-03-05 14:07:00', ' 7', 'P1', 'nota'), (12345, 'L8', '2007-03-06 00:00:00', "
                       "'09', 'P2', '')"));
    ListBox list;
    QLineEdit count;
    FillLotListFromTable(*lots, TestState().Programs, TestState().Lots, list, count);
    ASSERT_EQ(list.count(), 2);
    // Program ' 7' is found as number 7, hence MELE.
    EXPECT_EQ(S(list.text(0)), "<   7> 05/03/2007 14:07:00 ( 7) MELE (L7) (P1) P1 [nota]");
    // Program 9 is not in the list, so its name is empty and two blanks meet. A time of midnight
    // is left out, and a number of five digits fills the brackets.
    EXPECT_EQ(S(list.text(1)), "<12345> 06/03/2007 (09)  (L8) (P2) P2 []");
    EXPECT_EQ(S(count.text()), "   2");
    EXPECT_EQ(TestState().Lots.LotCount, 2);
    EXPECT_EQ(S(TestState().Lots.LotNumbers[2]), "12345");
}

// Fills the list with 120 producers and then with 3, to see what a shorter table leaves behind.
TEST_F(LotStoreTable, ProducerListAndCombosFollowTheTable)
{
    Sql(QStringLiteral("INSERT INTO produttori (cod_prod, nome_prod) SELECT CONCAT('P', seq), CONCAT('Nome ', seq) "
                       "FROM seq_1_to_120"));
    ListBox picker;
    QLineEdit count;
    FillProducerList(*producers, TestState().Producers, picker, count);
    EXPECT_EQ(TestState().Producers.ProducerCount, 120);
    Sql(QStringLiteral("DELETE FROM produttori WHERE num_prod > 3"));
    const std::optional<QStringList> filter = FillProducerList(*producers, TestState().Producers, picker, count);
    const TProducerList& list = TestState().Producers;
    EXPECT_EQ(list.ProducerCount, 3);
    EXPECT_EQ(S(list.ProducerCodes[3]), "P3");
    EXPECT_EQ(S(list.ProducerCodes[4]), "P4");  // the list never shrinks: entries past the count are stale
    EXPECT_EQ(picker.count(), 3);
    // value_or turns a missing result into an empty list, so the test fails on the size instead of
    // reading nothing.
    EXPECT_EQ(filter.value_or(QStringList()).size(), 3);
    EXPECT_EQ(S(picker.text(1)), "(P2) Nome 2");
    EXPECT_EQ(S(count.text()), "   3");

    // The name changes after the list was filled, so the long name below can only come from a new
    // read of the table.
    Sql(QStringLiteral("UPDATE produttori SET nome_prod = 'Azienda Agricola Rossi' WHERE num_prod = 2"));
    TModDati data{TestState().Producers};
    data.FillProducers(producers.get());
    auto* combo = Control<QComboBox>(data, "produttori");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(S(combo->currentText()), "(P1) Nome 1");
    combo->setCurrentIndex(1);
    data.produttoriChange();
    EXPECT_EQ(S(data.Header().LotProducerCode), "P2");
    // The cut counts the code as well: "(P2) " takes 5 of the 20, which leaves 15 for the name.
    EXPECT_EQ(S(data.Header().LotProducerName), "(P2) Azienda Agricol");  // 20 characters kept
}

}  // namespace
