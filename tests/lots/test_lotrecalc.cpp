// The lot's figures recomputed on a record, without the lot form.
#include "lots/LotFigures.h"

#include <gtest/gtest.h>

namespace {

// Writes an unset text as "(kept)", which keeps it apart from a text that was given but is empty.
std::string S(const std::optional<QString>& text)
{
    return text ? text->toStdString() : std::string("(kept)");
}

// Grades 1 and 2 at 400 g each, 40 g bench and 80 g sorting rejects.
TLotRecord SampleLot()
{
    TLotRecord lot;
    for (int k = 1; k <= 15; ++k)
        lot.GradeTotals[size_t(k)] = 0;
    lot.GradeTotals[1] = 400;
    lot.GradeTotals[2] = 400;
    lot.LotBenchRejects = 40;
    lot.LotSortingRejects = 80;
    return lot;
}

TEST(LotRecalc, TextsFollowTheCorrectionsAskedFor)
{
    // The total is 800 + 80 = 880 g. The bench correction takes 40 g from grade 1 and leaves the
    // sorting rejects' text unset. The declared weight scales by 88 / 880, so 400 g becomes 40.0
    // and the unit turns to kilograms although grams were asked for; the share stays 45.45, since
    // all parts scale alike.
    const struct {
        const char* name;
        bool declaredBox, benchBox;
        const char *total1, *lavorato, *nonPesato, *totale, *percent1;
        bool unitInGrams;
    } cases[] = {
        {"none", false, false, "     400", "     800", "      80", "     880", "45.45", true},
        {"scarto", false, true, "     360", "     760", "(kept)", "     880", "40.91", true},
        {"partita", true, false, "  40.0", "  80.0", "   8.0", "      88", "45.45", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LotFigures::RecalcOptions options;
        options.InGrams = true;
        options.Declared = 88;
        options.DeclaredBox = c.declaredBox;
        options.BenchBox = c.benchBox;
        // Marked in all rows, but it has an effect only in the one with the bench box on.
        options.GradeCorrection[1] = true;
        const LotFigures::Recalculated r = LotFigures::Recalc(SampleLot(), options);
        EXPECT_EQ(S(r.Totals[1]), c.total1);
        EXPECT_EQ(S(r.Lavorato), c.lavorato);
        EXPECT_EQ(S(r.NonPesato), c.nonPesato);
        EXPECT_EQ(S(r.Totale), c.totale);
        EXPECT_EQ(S(r.Percents[1]), c.percent1);
        EXPECT_EQ(r.UnitInGrams, c.unitInGrams);
        EXPECT_FALSE(r.BenchCorrectionFailed);
    }
}

TEST(LotRecalc, RejectsWithoutAFigureKeepTheirTextAndTooManyBenchRejectsFail)
{
    TLotRecord lot = SampleLot();
    lot.LotBenchRejects.reset();
    lot.LotSortingRejects.reset();
    // Left at its defaults, which means kilograms and no correction, hence "   0.8" for 800 g.
    LotFigures::RecalcOptions options;
    const LotFigures::Recalculated plain = LotFigures::Recalc(lot, options);
    EXPECT_EQ(S(plain.Pesato), "(kept)");
    EXPECT_EQ(S(plain.NonPesato), "(kept)");
    EXPECT_EQ(S(plain.Totale), "   0.8");  // kilograms: the sorting rejects count as none

    // 400 g taken from the 400 g of grade 1 would leave nothing. Equality already fails, and the
    // result reports it through a flag.
    lot.LotBenchRejects = 400;  // as much as the only corrected grade holds
    options.BenchBox = true;
    options.GradeCorrection[1] = true;
    EXPECT_TRUE(LotFigures::Recalc(lot, options).BenchCorrectionFailed);
}

}  // namespace
