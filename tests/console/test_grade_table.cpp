// The grade table: weight ranges per multiplier, exits and exit names, grams and kilograms, shares.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "storage/ProgramsFile.h"
#include "storage/TextHelpers.h"

namespace {

// Each test starts with program 5 stored and current. It sets totals through Totals, calls a show
// method of the main window, and reads the labels of the frame.
class GradeTable : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        Start();
        TProgramRecord p;
        p.ProgramName = QStringLiteral("Pesche");
        // Sixteen bounds make fifteen grades, grade g running from bound g - 1 to bound g. The
        // loop gives 80, 100, up to 360, and the last bound is 999, so grade 1 is 80-100 and grade
        // 15 is 360-999.
        for (int i = 0; i <= 14; ++i)
            p.GradeWeights[size_t(i)] = 80 + 20 * i;
        p.GradeWeights[15] = 999;
        for (int g = 1; g <= 15; ++g) {
            p.GradeNames[size_t(g)] = QStringLiteral("Cal%1").arg(g);
            // Sixteen places per grade, counted from 1, where "00" marks an empty one.
            for (int a = 1; a <= 16; ++a)
                p.GradeExits[size_t(g)][size_t(a)] = QStringLiteral("00");
            p.PackWeights[size_t(g)] = QStringLiteral("000000");
            p.PackCounts[size_t(g)] = QStringLiteral("000000");
            p.PackTypes[size_t(g)] = QStringLiteral("Alternato");
        }
        // Exit 3 in grades 2 and 5, exit 7 in grade 1 only.
        p.GradeExits[2][1] = QStringLiteral("03");
        p.GradeExits[5][4] = QStringLiteral("03");
        // The place does not give the exit's number: here the last of the sixteen places holds
        // exit 7.
        p.GradeExits[1][16] = QStringLiteral("07");
        TMainTestAccess::State(*main).Program = p;
        QString error;
        // The program is saved under 5 before 5 becomes the current number, so the number never
        // points to a program that is not in the file.
        ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), 5, &error)) << error.toStdString();
        TMainTestAccess::SetCurrentProgramNumber(*main, 5);
    }
    void Totals(std::initializer_list<std::pair<int, qint32>> grades)
    {
        // Works on a copy of the present figures and puts it back, so figures other than these
        // totals keep their values.
        RunFigures figures = main->Figures();
        figures.RunGradeTotals.fill(0);
        qint32 sum = 0;
        for (const auto& [g, total] : grades) {
            figures.RunGradeTotals[size_t(g)] = total;
            // List a grade once per call: a second entry would replace the first total, yet both
            // would be added to the sum.
            sum += total;
        }
        // Worked and grand total are made equal, which is why the worked share comes out as 100.00
        // later on.
        figures.RunWorkedTotal = sum;
        figures.RunGrandTotal = sum;
        TMainTestAccess::SetFigures(*main, figures);
    }
    TFrame1* F() const { return Control<TFrame1>(*main, "Frame11"); }
};

TEST_F(GradeTable, WeightRangesFollowTheMultiplier)
{
    const struct {
        int multiplier;
        const char* grade1;
        const char* grade15;
    } cases[] = {
        {0, " 80-100", "360-999"},
        {1, "0080-0100", "0360-0999"},
        {2, "0160-0200", "0720-1998"},
        {3, "0240-0300", "1080-2997"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        EditSettings(*main, [&](TMainSettings& s) { s.WeightMultiplier = c.multiplier; });
        TMainTestAccess::ShowProgram(*main);
        EXPECT_EQ(Control<QLabel>(F(), "PesoCal1")->text(), QString::fromLatin1(c.grade1));
        EXPECT_EQ(Control<QLabel>(F(), "PesoCal15")->text(), QString::fromLatin1(c.grade15));
    }
    EXPECT_EQ(Control<QLabel>(F(), "NomeCal1")->text(), QStringLiteral("Cal1"));
    EXPECT_EQ(Control<QLabel>(F(), "NomeCal15")->text(), QStringLiteral("Cal15"));
    // The exits appear in the order of their places, empty ones included, so the text has the same
    // length for any grade.
    EXPECT_EQ(Control<QLabel>(F(), "Uscite2")->text(),
              QStringLiteral("03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
    EXPECT_EQ(Control<QLabel>(F(), "Uscite1")->text(),
              QStringLiteral("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 07"));
    // The program number is padded to two places, hence the leading space.
    EXPECT_EQ(Panel(0), QStringLiteral(" 5 - Pesche"));
    EXPECT_EQ(main->Figures().ShownProgramName, QStringLiteral("Pesche"));
}

TEST_F(GradeTable, AnExitIsNamedAfterItsGradeWithTheMostWeight)
{
    const struct {
        qint32 grade2;
        qint32 grade5;
        const char* exit3;
    } cases[] = {{400, 900, "Cal5"}, {900, 400, "Cal2"}, {900, 900, "Cal2"}, {0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exit3);
        Totals({{2, c.grade2}, {5, c.grade5}});
        TMainTestAccess::ShowProgram(*main);
        EXPECT_EQ(main->Figures().ExitNames[3], QString::fromLatin1(c.exit3));
        // Totals sets the grades it is not given to zero, so exit 7 has a grade but no weight in
        // it.
        EXPECT_EQ(main->Figures().ExitNames[7], QString());  // grade 1 has counted nothing
        EXPECT_EQ(main->Figures().ExitNames[1], QString());  // in no grade
    }
}

TEST_F(GradeTable, GramsUpToAMillionThenKilograms)
{
    const struct {
        int inGrams;
        qint32 total;
        const char* shown;
        const char* unit;
    } cases[] = {
        {1, 123456, "  123456", "gr"}, {0, 123456, " 123.5", "Kg"},   {1, 999999, "  999999", "gr"},
        {1, 1000000, "1000.0", "Kg"},  {1, 999999, "  999999", "gr"},  // and back
        {0, 50, "   0.0", "Kg"},                                       // a tie goes to the even tenth
        {0, 150, "   0.2", "Kg"},      {0, 51, "   0.1", "Kg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        TMainTestAccess::State(*main).Machine.TotalsInGrams = c.inGrams;
        // With the whole total in grade 1, the grade, worked and grand total labels must show the
        // same figure.
        Totals({{1, c.total}});
        TMainTestAccess::ShowTotals(*main);
        EXPECT_EQ(Control<QLabel>(F(), "TotC1")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Control<QLabel>(F(), "Lavorato")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Control<QLabel>(F(), "Totale")->text(), QString::fromLatin1(c.shown));
        const QStringList units = F()->UnitTexts();
        for (int u = 0; u < units.size(); ++u)
            EXPECT_EQ(units[u], QString::fromLatin1(c.unit)) << "unit label " << u;
        // The loop above would pass on an empty list; the count makes sure that the unit labels
        // were found.
        EXPECT_EQ(units.size(), 19);
    }
}

TEST_F(GradeTable, SharesOfTheGrandTotal)
{
    TMainTestAccess::State(*main).Machine.TotalsInGrams = 1;
    Totals({{2, 250}, {3, 750}});
    TMainTestAccess::ShowTotals(*main);
    // 250 of 1000 is a quarter. The shares always have two decimals, even for whole numbers.
    EXPECT_EQ(Control<QLabel>(F(), "TotP2")->text(), QStringLiteral("25.00"));
    EXPECT_EQ(Control<QLabel>(F(), "TotP3")->text(), QStringLiteral("75.00"));
    EXPECT_EQ(Control<QLabel>(F(), "TotP1")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Control<QLabel>(F(), "LavoratoP")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(Control<QLabel>(F(), "PesatoP")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Control<QLabel>(F(), "TotC2")->text(), QStringLiteral("     250"));

    // Thirds check the rounding: 1 of 3 gives 33.33 and 2 of 3 gives 66.67.
    Totals({{4, 1}, {9, 2}});
    TMainTestAccess::ShowTotals(*main);
    EXPECT_EQ(Control<QLabel>(F(), "TotP4")->text(), QStringLiteral("33.33"));
    EXPECT_EQ(Control<QLabel>(F(), "TotP9")->text(), QStringLiteral("66.67"));

    // Nothing counted: every share emptied.
    Totals({});
    // With a grand total of zero there is nothing to divide by, so the labels are left empty
    // instead of showing 0.00.
    TMainTestAccess::ShowTotals(*main);
    for (int g = 1; g <= 15; ++g)
        EXPECT_EQ(Control<QLabel>(F(), QStringLiteral("TotP%1").arg(g))->text(), QString()) << g;
    for (QLabel* l :
         {Control<QLabel>(F(), "LavoratoP"), Control<QLabel>(F(), "PesatoP"), Control<QLabel>(F(), "NonPesatoP")})
        EXPECT_EQ(l->text(), QString());
}

TEST_F(GradeTable, NoProgramClearsTheTableAndTheFigures)
{
    // The table is filled first, so that clearing it has something to remove.
    Totals({{2, 400}});
    TMainTestAccess::ShowProgram(*main);
    // The number 0 stands for no program.
    TMainTestAccess::SetCurrentProgramNumber(*main, 0);
    TMainTestAccess::ShowProgram(*main);
    for (int g = 1; g <= 15; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(Control<QLabel>(F(), QStringLiteral("NomeCal%1").arg(g))->text(), QString());
        EXPECT_EQ(Control<QLabel>(F(), QStringLiteral("PesoCal%1").arg(g))->text(), QString());
        EXPECT_EQ(Control<QLabel>(F(), QStringLiteral("Uscite%1").arg(g))->text(), QString());
        // Without a program, totals and shares read "0". This differs from a program that has
        // counted nothing, whose shares are empty.
        EXPECT_EQ(Control<QLabel>(F(), QStringLiteral("TotC%1").arg(g))->text(), QStringLiteral("0"));
        EXPECT_EQ(Control<QLabel>(F(), QStringLiteral("TotP%1").arg(g))->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(Control<QLabel>(F(), "Totale")->text(), QStringLiteral("0"));
    // The stored figures are zeroed as well as the labels, so showing the totals again cannot
    // bring the 400 back.
    EXPECT_EQ(main->Figures().RunGradeTotals[2], 0);
    EXPECT_EQ(main->Figures().RunGrandTotal, 0);
    EXPECT_EQ(Panel(0), QStringLiteral(" 5 - Pesche"));  // the status bar is left as it was
}

}  // namespace
