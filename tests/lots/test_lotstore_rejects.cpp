// The reject figures of the lot form stored in bolle.dat: in kilogram mode every reject text is
// kilograms, as the grade totals are, and a form the store refuses leaves the current lot's
// rejects as they were.
#include "FormControl.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "lots/LotStore.h"
#include "lots/TNewBolla.h"
#include "storage/SharedState.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

TSharedState& RejectState()
{
    // Shared by the tests of this file and cleared in SetUp, so rejects set in one test don't
    // reach the next.
    static TSharedState state;
    return state;
}

class LotStoreRejects : public ::testing::Test {
protected:
    void SetUp() override
    {
        RejectState() = TSharedState{};
        RejectState().DataDir = dir.Path();
        programs.LoadProgram = [](int) { return true; };
        programs.FillProgramList = [] {};
        programs.PickProgram = [] { return -1; };
    }
    LotStore Store() { return LotStore(RejectState(), false, nullptr, programs); }
    // Sets the display mode together with the texts, since the mode decides how a text without a
    // decimal point is read.
    void FillForm(bool inGrams, const char* bench, const char* sorting)
    {
        RejectState().Machine.TotalsInGrams = inGrams ? 1 : 0;
        Control<QLabel>(form, "NProgramma")->setText(QStringLiteral(" 7"));
        Control<QDateEdit>(form, "DataBolla")->setDate(QDate(2007, 3, 5));
        Control<QTimeEdit>(form, "TimeBolla")->setTime(QTime(14, 7));
        for (int k = 1; k <= 15; ++k)
            Control<QLineEdit>(form, QStringLiteral("TotC%1").arg(k))->setText(QStringLiteral("     0.0"));
        // The point makes this 12000 g in both modes, so grade 2 can be checked with the same
        // bytes in every case.
        Control<QLineEdit>(form, "TotC2")->setText(QStringLiteral("  12.0"));
        Control<QLabel>(form, "Lavorato")->setText(QStringLiteral("  12.0"));
        Control<QLineEdit>(form, "Pesato")->setText(QString::fromLatin1(bench));
        Control<QLineEdit>(form, "NonPesato")->setText(QString::fromLatin1(sorting));
    }
    // Record n counts from 1 and takes 195 bytes.
    QByteArray Record(int n) const { return dir.Read(QStringLiteral("bolle.dat")).mid((n - 1) * 195, 195); }

    TempDir dir;
    RecordingMessages messages;
    TNewBolla form{RejectState()};
    LotStore::Programs programs;
};

TEST_F(LotStoreRejects, RejectTextsBecomeTheGramsTheGradeTotalsAreReadIn)
{
    // Without a point the mode decides: "12" is 12000 g in kilogram mode, "50" is 50 g in gram
    // mode. With a point it is kilograms even in gram mode, so "1.5" gives 1500. An empty text is
    // no weight at all: eight blanks in the record and nullopt in the lot, not 0.
    const struct {
        bool inGrams;
        const char* bench;
        const char* sorting;
        const char* fields;  // the two reject fields of the record
        LotWeight benchGrams;
        LotWeight sortingGrams;
    } cases[] = {
        {false, "12", "12.5", "   12000   12500", 12000, 12500},
        {false, "  0.0", " 3", "       0    3000", 0, 3000},
        {true, "      50", "80", "      50      80", 50, 80},
        {true, "1.5", "", "    1500        ", 1500, std::nullopt},
    };
    // Each case goes into a record of its own, from 1 up, so the file grows by 195 bytes a time.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bench) + " / " + c.sorting);
        FillForm(c.inGrams, c.bench, c.sorting);
        ASSERT_TRUE(form.StoreLot(Store(), ++n));
        const QByteArray r = Record(n);
        ASSERT_EQ(r.size(), 195);
        EXPECT_EQ(r.mid(91, 8), QByteArray("   12000"));  // grade 2, the same reading
        EXPECT_EQ(r.mid(179, 16), QByteArray(c.fields));
        EXPECT_EQ(RejectState().Lot.LotBenchRejects, c.benchGrams);
        EXPECT_EQ(RejectState().Lot.LotSortingRejects, c.sortingGrams);
    }
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(LotStoreRejects, RefusedFormLeavesTheRejectsOfTheLot)
{
    // Values that neither text could give, so any partial update would show.
    RejectState().Lot.LotBenchRejects = 7;
    RejectState().Lot.LotSortingRejects = 9;
    // The bench text is good and would give 12000; only the sorting text is bad. Both rejects must
    // keep their old values, so the texts have to be read before either one is assigned.
    FillForm(false, "12", "abc");
    EXPECT_FALSE(form.StoreLot(Store(), 1));
    EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{QStringLiteral("'abc' non è un numero valido")});
    EXPECT_EQ(RejectState().Lot.LotBenchRejects, 7);
    EXPECT_EQ(RejectState().Lot.LotSortingRejects, 9);
    EXPECT_FALSE(dir.Exists(QStringLiteral("bolle.dat")));
}

}  // namespace
