// The reject figures of the lot form stored in the table bolle of the throwaway MariaDB: the row and
// the current lot hold the same grams, in kilogram mode as in gram mode.
#include "FormControl.h"
#include "RecordingMessages.h"
#include "TableQuery.h"
#include "TestDb.h"
#include "lots/LotStore.h"
#include "lots/TNewBolla.h"
#include "platform/Dataset.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/SharedState.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// One state for all tests of the file, built on first use: the form of the fixture and each
// LotStore work on this object.
TSharedState& RejectState()
{
    static TSharedState state;
    return state;
}

class LotStoreTableRejects : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestDb::Available()) << "run through ctest: the MariaDB fixture is needed";
        // Assigns a fresh state into the same object, so the form, already built with it, is not
        // left with an old one.
        RejectState() = TSharedState{};
        // Drops what an earlier run left, so that CreateArchiveTables makes empty tables.
        TestDb::DropTable(QStringLiteral("bolle"));
        TestDb::DropTable(QStringLiteral("produttori"));
        conn = TestDb::Connection();
        ASSERT_TRUE(CreateArchiveTables(*conn)) << conn->LastError().toStdString();
        lots = std::make_unique<Dataset>(*conn, QStringLiteral("bolle"), LotTableColumns());
        ASSERT_TRUE(lots->Open()) << lots->LastError().toStdString();
        // These let the store run without a program list: loading succeeds and picking gives -1.
        programs.LoadProgram = [](int) { return true; };
        programs.FillProgramList = [] {};
        programs.PickProgram = [] { return -1; };
    }
    LotStore Store() { return LotStore(RejectState(), true, lots.get(), programs); }
    void FillForm(bool inGrams, const char* bench, const char* sorting)
    {
        RejectState().Machine.TotalsInGrams = inGrams ? 1 : 0;
        Control<QLabel>(form, "NProgramma")->setText(QStringLiteral("07"));
        Control<QDateEdit>(form, "DataBolla")->setDate(QDate(2007, 3, 5));
        Control<QTimeEdit>(form, "TimeBolla")->setTime(QTime(14, 7));
        // Sets all 15 grades to zero first; TotC2 then gets the one weight of the form, and
        // Lavorato the same total.
        for (int k = 1; k <= 15; ++k)
            Control<QLineEdit>(form, QStringLiteral("TotC%1").arg(k))->setText(QStringLiteral("0.0"));
        Control<QLineEdit>(form, "TotC2")->setText(QStringLiteral("  12.0"));
        Control<QLabel>(form, "Lavorato")->setText(QStringLiteral("  12.0"));
        Control<QLineEdit>(form, "Pesato")->setText(QString::fromLatin1(bench));
        Control<QLineEdit>(form, "NonPesato")->setText(QString::fromLatin1(sorting));
    }
    std::string Value(int lot, const char* column)
    {
        return LotValue(conn->Database(), lot, QString::fromLatin1(column)).toStdString();
    }

    RecordingMessages messages;
    std::unique_ptr<MySqlConnection> conn;
    // Declared after conn, so it is destroyed before the connection it was made on.
    std::unique_ptr<Dataset> lots;
    TNewBolla form{RejectState()};
    LotStore::Programs programs;
};

TEST_F(LotStoreTableRejects, RowAndLotHoldTheSameRejectGrams)
{
    // In kilogram mode "12" is 12000 g and "12.5" is 12500 g. In gram mode a text without a point
    // is grams, 50, while one with a point is still read as kilograms, so "1.5" gives 1500 g.
    const struct {
        bool inGrams;
        const char* bench;
        const char* sorting;
        const char* benchColumn;
        const char* sortingColumn;
    } cases[] = {
        {false, "12", "12.5", "12000", "12500"},
        {true, "      50", "1.5", "50", "1500"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bench) + " / " + c.sorting);
        FillForm(c.inGrams, c.bench, c.sorting);
        // Each case stores under a new number, so no case reads the row of the one before.
        ASSERT_TRUE(form.StoreLot(Store(), ++n));
        // The grade text "  12.0" has a point, so it gives 12000 g in both modes. The CAST makes
        // the value a whole-number text, whatever the column's own type prints.
        EXPECT_EQ(Value(n, "CAST(totcal2 AS DECIMAL(20,0))"), "12000");
        EXPECT_EQ(Value(n, "CAST(totcalscarto AS DECIMAL(20,0))"), c.benchColumn);
        EXPECT_EQ(Value(n, "CAST(totcalselez1 AS DECIMAL(20,0))"), c.sortingColumn);
        EXPECT_EQ(RejectState().Lot.LotBenchRejects, QString::fromLatin1(c.benchColumn).toLongLong());
        EXPECT_EQ(RejectState().Lot.LotSortingRejects, QString::fromLatin1(c.sortingColumn).toLongLong());
    }
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

}  // namespace
