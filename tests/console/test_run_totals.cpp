// The totals read's figures with hand-computed values: grade totals, exit shares and pieces, the
// hourly production and the labour cost, and the texts of the grade table; large counters with a
// multiplier in 64 bits, through the simulated unit as well.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "SimClock.h"
#include "TMainTestAccess.h"
#include "console/RunTotals.h"
#include "console/TFrame1.h"
#include "platform/NumberText.h"
#include "storage/TextHelpers.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A std::string is printed as readable text when a comparison fails.
std::string S(const QString& s)
{
    return s.toStdString();
}

// Grade 1 with the given bounds and exitSlots; the other grades 999-999 with no exits.
TProgramRecord Program(const char* lo, const char* hi, const std::vector<const char*>& exitSlots)
{
    TProgramRecord p;
    // Every bound starts at 999, and the two bounds of grade 1 are then written over it.
    for (auto& w : p.GradeWeights)
        w = 999;
    p.GradeWeights[0] = WholeNumber(QString::fromLatin1(lo));
    p.GradeWeights[1] = WholeNumber(QString::fromLatin1(hi));
    // Grades and slots count from 1 in GradeExits, and "00" marks a slot without an exit.
    for (int g = 1; g <= 15; ++g)
        for (int a = 1; a <= 16; ++a)
            p.GradeExits[size_t(g)][size_t(a)] = QStringLiteral("00");
    // The list counts from 0 and the slots from 1: {"00", "03", "00", "05"} puts exit 3 in slot 2
    // and exit 5 in slot 4.
    for (size_t a = 0; a < exitSlots.size(); ++a)
        p.GradeExits[1][a + 1] = QString::fromLatin1(exitSlots[a]);
    return p;
}

// The index is the grade number. All counters but that of grade 1 are zero, which is why the
// worked total must equal the total of grade 1 in the cases below.
std::array<QString, 17> Counters(const char* grade1)
{
    std::array<QString, 17> c;
    for (auto& t : c)
        t = QStringLiteral("00000000");
    c[1] = QString::fromLatin1(grade1);
    return c;
}

TEST(RunTotals, GradeTotalsExitSharesAndPieces)
{
    struct Case {
        const char* what;
        const char* lo;
        const char* hi;
        std::vector<const char*> exitSlots;
        const char* counter;
        // 0 leaves the counter as it is, so 1000 stays 1000 g.
        int multiplier;
        qint64 grade;                              // grams of grade 1
        std::vector<std::array<qint64, 3>> exits;  // exit, weight, pieces
    };
    // The first case in full: 1000 is split over two slots, 500 each; the mean of 80 and 100 is
    // 90, and 500 / 90 is cut to 5 pieces. The exits are shared from the counter before the
    // multiplier, so with 5 the grade shows 5000 while each exit keeps 500. Pieces are cut per
    // share: an exit named twice gets 5 + 5 = 10, not 1000 / 90 = 11. Exit 17 still counts as a
    // slot, so exit 3 gets half and the other half goes to no exit.
    const Case cases[] = {
        {"two exits, mean 90", " 80", "100", {"03", "05"}, "00001000", 0, 1000, {{3, 500, 5}, {5, 500, 5}}},
        {"multiplier 5: grams scaled, exits in units",
         " 80",
         "100",
         {"03", "05"},
         "00001000",
         5,
         5000,
         {{3, 500, 5}, {5, 500, 5}}},
        {"exitSlots between empty ones",
         " 80",
         "100",
         {"00", "03", "00", "05"},
         "00001000",
         0,
         1000,
         {{3, 500, 5}, {5, 500, 5}}},
        {"odd unit given to no exit", " 80", "100", {"03", "05"}, "00001001", 0, 1001, {{3, 500, 5}, {5, 500, 5}}},
        {"open top grade: mean (2 x 200 + 15) / 2 = 207", "200", "999", {"07"}, "00002070", 0, 2070, {{7, 2070, 10}}},
        {"both bounds 999: mean 250", "999", "999", {"08"}, "00001000", 0, 1000, {{8, 1000, 4}}},
        {"exit named twice gets two shares", " 80", "100", {"04", "04"}, "00001000", 0, 1000, {{4, 1000, 10}}},
        {"no exit: counted in the grade only", " 80", "100", {}, "00001000", 0, 1000, {}},
        {"a slot that names no exit 1..16 keeps its share",
         " 80",
         "100",
         {"03", "17"},
         "00001000",
         0,
         1000,
         {{3, 500, 5}}},
        {"counter that is not a number counts 0", " 80", "100", {"03"}, "0000x100", 3, 0, {{3, 0, 0}}},
        {"mean 0: no pieces", "  0", "  0", {"02"}, "00000500", 0, 500, {{2, 500, 0}}},
        {"large counter times 50 past 32 bits",
         " 80",
         "100",
         {"01", "02"},
         "99999999",
         50,
         4999999950LL,
         {{1, 49999999, 555555}, {2, 49999999, 555555}}},
    };
    for (const Case& c : cases) {
        const RunTotals r = ComputeRunTotals(Counters(c.counter), Program(c.lo, c.hi, c.exitSlots), c.multiplier);
        EXPECT_EQ(r.GradeTotals[1], c.grade) << c.what;
        EXPECT_EQ(r.WorkedTotal, c.grade) << c.what;
        // Exits that a case does not list are expected to be 0. Comparing the whole arrays
        // therefore also catches weight or pieces booked on a wrong exit.
        std::array<qint64, 17> weights{}, pieces{};
        for (const auto& e : c.exits) {
            weights[size_t(e[0])] = e[1];
            pieces[size_t(e[0])] = e[2];
        }
        EXPECT_EQ(r.ExitWeights, weights) << c.what;
        EXPECT_EQ(r.ExitPieces, pieces) << c.what;
    }
}

// Each grade gives 99999999 x 1000 = 99999999000, already past 32 bits, and the sum of fifteen is
// 1499999985000. Grade 1 alone has an exit, which takes its whole counter without the multiplier.
TEST(RunTotals, FifteenLargeGradesAddUpIn64Bits)
{
    TProgramRecord p = Program(" 80", "100", {"01"});
    std::array<QString, 17> c;
    for (int g = 1; g <= 15; ++g)
        c[size_t(g)] = QStringLiteral("99999999");
    const RunTotals r = ComputeRunTotals(c, p, 1000);
    EXPECT_EQ(r.GradeTotals[15], 99999999000LL);
    EXPECT_EQ(r.WorkedTotal, 15 * 99999999000LL);
    EXPECT_EQ(r.ExitWeights[1], 99999999);
}

TEST(RunTotals, HourlyProductionAndCostRoundHalfToEven)
{
    struct Rate {
        double minutes;
        double grams;
        qint64 quintals;
    };
    // The growth in grams is brought to an hour and divided by 100000 g per quintal: 1500000 g in
    // 30 minutes is 3000000 g an hour, thus 30. With zero minutes the result is 0 and not a
    // division by zero.
    const Rate rates[] = {
        {30, 1500000, 30},                                       // 1 to 1 500 001 g in 30 minutes
        {30, 0, 0},                                              // no growth
        {0, 1500000, 0},                                         // no time
        {60, 250000, 2},                                         // 2.5 to the even 2
        {60, 350000, 4},                                         // 3.5 to the even 4
        {60, 360000, 4},   {1e-15, 1e9, 9223372036854775807LL},  // held at the limit, not undefined
    };
    for (const Rate& r : rates)
        EXPECT_EQ(HourlyQuintals(r.minutes, r.grams), r.quintals) << r.minutes << " " << r.grams;

    struct Cost {
        double minutes;
        double perMinute;
        qint64 lire;
    };
    // Minutes times the cost per minute, with halves going to the even number: 0.5 x 5 = 2.5 gives
    // 2, 1.5 x 5 = 7.5 gives 8, and 0.25 gives 0. The last product, about 6.6e19, does not fit 64
    // bits and stops at the largest value.
    const Cost costs[] = {
        {30, 500, 15000}, {0.5, 5, 2}, {1.5, 5, 8}, {0.05, 5, 0}, {66240000, 1e12, 9223372036854775807LL},
    };
    for (const Cost& c : costs)
        EXPECT_EQ(WindowCostLire(c.minutes, c.perMinute), c.lire) << c.minutes << " " << c.perMinute;
}

TEST(RunTotals, ShownWeightsAndPercentages)
{
    struct Weight {
        qint64 grams;
        bool inGrams;
        const char* text;
    };
    // Grams are padded to eight characters, kilograms to six with one decimal. The kilograms are
    // rounded as whole tenths, halves to even: 250 g is 2.5 tenths and shows 0.2, 350 g is 3.5
    // tenths and shows 0.4, while 1251 g is past the half and shows 1.3. A text longer than its
    // width is not cut, as 5000000.0 shows.
    const Weight weights[] = {
        {123456, true, "  123456"},
        {123456, false, " 123.5"},
        {1000000, false, "1000.0"},
        {0, false, "   0.0"},
        {250, false, "   0.2"},
        {350, false, "   0.4"},
        {1250, false, "   1.2"},
        {1350, false, "   1.4"},
        {1251, false, "   1.3"},
        {4999999950LL, false, "5000000.0"},
        {4999999850LL, false, "4999999.8"},
        {4999999950LL, true, "4999999950"},
    };
    for (const Weight& w : weights)
        EXPECT_EQ(S(ShownWeight(w.grams, w.inGrams)), w.text) << w.grams;

    struct Percent {
        qint64 part;
        qint64 whole;
        const char* text;
    };
    // Two decimals, rounded as whole hundredths of a percent with halves to even: 1/20000 is 0.5
    // hundredths and shows 0.00, 3/20000 is 1.5 and shows 0.02, 5/20000 is 2.5 and also shows
    // 0.02. The last pair is one fifteenth, with both numbers past 32 bits.
    const Percent percents[] = {
        {250, 1000, "25.00"}, {1000, 1000, "100.00"}, {0, 1000, "0.00"},
        {1, 8, "12.50"},      {1, 20000, "0.00"},     {3, 20000, "0.02"},
        {5, 20000, "0.02"},   {7, 20000, "0.04"},     {4999999950LL, 74999999250LL, "6.67"},
    };
    for (const Percent& p : percents)
        EXPECT_EQ(S(ShownPercent(p.part, p.whole)), p.text) << p.part << "/" << p.whole;
}

class TotalsRead : public ConsoleFixture {
protected:
    // The clock is built on the fixture's simulated unit, which belongs to the base class and so
    // exists before it.
    SimClock clock{sim};
};

TEST_F(TotalsRead, LargeCountersWithAMultiplierShowInKilograms)
{
    UnitSim::Machine m;
    m.state = 2;
    sim.SetMachine(m);
    Start();
    NextPoll();
    // Program and multiplier are set directly in the running console, after its start and first
    // poll, so the read below works with exactly these values.
    TMainTestAccess::State(*main).Program = Program(" 80", "100", {"01", "02"});
    EditSettings(*main, [&](TMainSettings& s) { s.WeightMultiplier = 50; });
    std::array<long, 15> totals{};
    // This array counts from 0, the figures of the console from 1: totals[0] comes back as grade
    // 1.
    totals[0] = 99999999;
    totals[1] = 40000000;
    sim.SetTotals(totals);
    // The menu item does the whole read within this call, so the figures can be checked without
    // another poll.
    main->Item(QStringLiteral("Totali1"))->trigger();
    EXPECT_EQ(main->Figures().RunGradeTotals[1], 4999999950LL);
    EXPECT_EQ(main->Figures().RunGradeTotals[2], 2000000000LL);
    EXPECT_EQ(main->Figures().RunWorkedTotal, 6999999950LL);
    EXPECT_EQ(main->Figures().RunGrandTotal, 6999999950LL);
    // Half of the bare counter 99999999, cut to whole units; the multiplier of 50 does not enter.
    EXPECT_EQ(main->Figures().ExitWeights[1], 49999999);
    EXPECT_EQ(S(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "TotC1")->text()),
              "5000000.0");  // 49999999.5 tenths to the even
    // 6999999950 g is 69999999.5 tenths of a kilogram, which goes to the even 70000000.
    EXPECT_EQ(S(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Totale")->text()), "7000000.0");
    // The share is taken from the grams, 4999999950 / 6999999950, not from the rounded kilograms
    // on display.
    EXPECT_EQ(S(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "TotP1")->text()), "71.43");
    EXPECT_EQ(S(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "LavoratoP")->text()), "100.00");
}

}  // namespace
