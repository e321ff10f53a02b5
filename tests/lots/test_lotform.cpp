// The lot form: recalculation with and without its corrections, the figures read back, the note
// and the program's bands.
#include "FormControl.h"
#include "lots/LotFigures.h"
#include "lots/LotReport.h"
#include "lots/TNewBolla.h"
#include "storage/SharedState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program-wide state the forms and the store under test work on.
TSharedState& TestState()
{
    // Built on first use and then shared by every test in the program run, which is why SetUp has
    // to reset it.
    static TSharedState state;
    return state;
}

std::string S(const QString& s)
{
    return s.toStdString();
}

// Each test gets a new form, but all of them work on the one shared state. The form member is
// built before SetUp runs, so it first meets the state left by the test before. SetUp then assigns
// new values into the same object, which keeps the form's reference valid, and a test has to call
// RecalcLot or toggle a box before it reads any figures.
class LotForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestState() = TSharedState{};
        TestState().Machine.TotalsInGrams = 1;
    }
    // Grades 1 and 2 at 400 g each, grade 1 marked for correction, 40 g bench and 80 g sorting rejects.
    void SampleLot()
    {
        // Worked weight is 400 + 400 = 800 g, and the total is 880 g once the sorting rejects are
        // added; the percentages in the tests below are shares of that 880. The unit is not
        // touched here, so a test that wants kilograms sets it itself.
        TLotRecord& lot = TestState().Lot;
        for (int k = 1; k <= 15; ++k)
            lot.GradeTotals[size_t(k)] = 0;
        lot.GradeTotals[1] = 400;
        lot.GradeTotals[2] = 400;
        lot.LotBenchRejects = 40;
        lot.LotSortingRejects = 80;
        form.SetGradeCorrection(1, true);
    }
    // Trims the padding, so tests that care about the column width read the edit's text directly
    // instead.
    QString T(int k) const { return Control<QLineEdit>(form, QStringLiteral("TotC%1").arg(k))->text().trimmed(); }
    QString P(int k) const { return Control<QLabel>(form, QStringLiteral("TotP%1").arg(k))->text(); }
    QString Unit() const { return Control<QLabel>(form, "Label24")->text(); }

    TNewBolla form{TestState()};
};

TEST_F(LotForm, NewLotWithAllTotalsZeroShowsZeroPercentages)
{
    // The total is the divisor of every percentage, so a lot with nothing in it has to give "0.00"
    // and not the result of a division by zero. The unit changes only the total's text, "0" or
    // "0.0".
    for (int inGrams : {1, 0}) {
        SCOPED_TRACE(inGrams);
        TestState().Machine.TotalsInGrams = inGrams;
        for (int k = 1; k <= 15; ++k)
            TestState().Lot.GradeTotals[size_t(k)] = 0;
        EXPECT_FALSE(form.RecalcLot());
        EXPECT_EQ(S(Control<QLabel>(form, "Totale")->text().trimmed()), inGrams ? "0" : "0.0");
        EXPECT_EQ(S(P(1)), "0.00");
        EXPECT_EQ(S(Control<QLabel>(form, "LavoratoP")->text()), "0.00");
        EXPECT_EQ(S(Control<QLabel>(form, "PesatoP")->text()), "0.00");
        EXPECT_EQ(S(Control<QLabel>(form, "NonPesatoP")->text()), "0.00");
        EXPECT_EQ(S(Unit()), inGrams ? "gr" : "Kg");
    }
}

TEST_F(LotForm, PlainViewInGramsAndKilograms)
{
    // Shares of 880 g: 400 gives 45.45 and the 80 g of sorting rejects give 9.09. The 40 g of
    // bench rejects are shown as a weight, but their share stays 0.00 because without the
    // correction they are no part of the total.
    SampleLot();
    form.RecalcLot();
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotC1")->text()), "     400");
    EXPECT_EQ(S(Control<QLabel>(form, "Lavorato")->text()), "     800");
    EXPECT_EQ(S(Control<QLabel>(form, "Totale")->text()), "     880");  // sorting rejects count, bench rejects do not
    EXPECT_EQ(S(Control<QLineEdit>(form, "Pesato")->text()), "      40");
    EXPECT_EQ(S(P(1)), "45.45");
    EXPECT_EQ(S(Control<QLabel>(form, "NonPesatoP")->text()), "9.09");
    EXPECT_EQ(S(Control<QLabel>(form, "PesatoP")->text()), "0.00");

    TestState().Machine.TotalsInGrams = 0;
    // 250 g is 0.25 kg, a tie that a double holds exactly, so plain formatting to one decimal
    // would usually give 0.2. Kilogram texts are 6 characters wide, gram texts 8.
    TestState().Lot.GradeTotals[3] = 250;
    form.RecalcLot();
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotC3")->text()), "   0.3");  // a half rounded away from zero
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotC1")->text()), "   0.4");
    EXPECT_EQ(S(Unit()), "Kg");
}

TEST_F(LotForm, ScartoTakesTheBenchRejectsOutOfTheMarkedGrades)
{
    // Only grade 1 is marked, so it bears all 40 g: 400 becomes 360 and the worked weight 760. The
    // total stays 880, now as 760 + 40 + 80, so the bench rejects get their own share, 40 / 880 =
    // 4.55. The three shares again make 100: 86.36 + 4.55 + 9.09.
    SampleLot();
    Control<QCheckBox>(form, "Pes")->setChecked(true);  // runs CorrClick
    EXPECT_TRUE(Control<QCheckBox>(form, "Pes")->isChecked());
    EXPECT_TRUE(form.Locked());
    EXPECT_FALSE(Control<QLineEdit>(form, "TotC1")->isEnabled());
    EXPECT_EQ(S(T(1)), "360");
    EXPECT_EQ(S(T(2)), "400");
    EXPECT_EQ(S(Control<QLabel>(form, "Lavorato")->text().trimmed()), "760");
    EXPECT_EQ(S(Control<QLabel>(form, "Totale")->text().trimmed()), "880");
    EXPECT_EQ(S(P(1)), "40.91");
    EXPECT_EQ(S(P(2)), "45.45");
    EXPECT_EQ(S(Control<QLabel>(form, "LavoratoP")->text()), "86.36");
    EXPECT_EQ(S(Control<QLabel>(form, "PesatoP")->text()), "4.55");
    EXPECT_EQ(S(Control<QLabel>(form, "NonPesatoP")->text()), "9.09");
    EXPECT_EQ(S(Unit()), "gr");
    // The current lot's figures stay as they were.
    EXPECT_EQ(TestState().Lot.GradeTotals[1], 400);
}

TEST_F(LotForm, PartitaScalesToTheDeclaredWeightInKilograms)
{
    struct Case {
        bool scarto;
        const char* grade1;
        const char* grade2;
        const char* lavorato;
        const char* banchi;
        const char* banchiP;
    };
    // The declared 88 kg stand for the 880 g total, so each 10 g becomes 1 kg: 400 gives 40.0 and
    // the 80 g of sorting rejects give 8.0. With the bench correction the deduction comes first,
    // 400 - 40 = 360, and then the scaling, 36.0 and 4.0. Without it the bench rejects show as 0.0
    // rather than 4.0.
    const Case cases[] = {
        {true, "36.0", "40.0", "76.0", "4.0", "4.55"},
        {false, "40.0", "40.0", "80.0", "0.0", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scarto);
        SampleLot();
        // Set before the box is checked: checking it runs the recalculation, which needs a
        // readable weight by then and otherwise clears the box.
        Control<QLineEdit>(form, "TotalePart")->setText(QStringLiteral("88"));
        Control<QCheckBox>(form, "Pes")->setChecked(c.scarto);
        Control<QCheckBox>(form, "Corr")->setChecked(true);
        EXPECT_TRUE(Control<QCheckBox>(form, "Corr")->isChecked());
        EXPECT_EQ(S(T(1)), c.grade1);
        EXPECT_EQ(S(T(2)), c.grade2);
        EXPECT_EQ(S(Control<QLabel>(form, "Lavorato")->text().trimmed()), c.lavorato);
        EXPECT_EQ(S(Control<QLineEdit>(form, "Pesato")->text().trimmed()), c.banchi);
        EXPECT_EQ(S(Control<QLabel>(form, "PesatoP")->text()), c.banchiP);
        EXPECT_EQ(S(Control<QLineEdit>(form, "NonPesato")->text().trimmed()), "8.0");
        // The declared weight is shown as a whole number 8 characters wide, unlike the other
        // weights here, which have one decimal.
        EXPECT_EQ(S(Control<QLabel>(form, "Totale")->text()), "      88");
        EXPECT_EQ(S(Unit()), "Kg");
        // Both boxes have to be off before the next case, since setChecked gives no signal when
        // the state does not change, and then nothing would be recalculated.
        Control<QCheckBox>(form, "Corr")->setChecked(false);
        Control<QCheckBox>(form, "Pes")->setChecked(false);
    }
}

TEST_F(LotForm, ScartoThatCannotApplyClearsItsBoxWithoutAMessage)
{
    // No grade marked, or bench rejects as large as the marked grades.
    for (const qint64 bench : {40, 400}) {
        SCOPED_TRACE(bench);
        // Marks grade 1 again on each pass, so the mark has to be taken off after this call and
        // not before it.
        SampleLot();
        if (bench == 40)
            form.SetGradeCorrection(1, false);
        // With 400 g to take from the 400 g of grade 1 nothing would remain of the marked grades,
        // and that already counts as too much; the limit itself is refused.
        TestState().Lot.LotBenchRejects = bench;
        Control<QCheckBox>(form, "Pes")->setChecked(true);
        // The failed correction leaves no trace: the box is off, the edits are open again, and the
        // figures are those of a recalculation without it.
        EXPECT_FALSE(Control<QCheckBox>(form, "Pes")->isChecked());
        EXPECT_FALSE(form.Locked());
        EXPECT_TRUE(Control<QLineEdit>(form, "TotC1")->isEnabled());
        EXPECT_EQ(S(T(1)), "400");  // the plain figures are back
        EXPECT_EQ(S(Control<QLabel>(form, "Totale")->text().trimmed()), "880");
    }
}

TEST_F(LotForm, BoxesClearThemselvesWithoutAFigure)
{
    SampleLot();
    // With bench rejects of zero there is nothing to deduct, so the box does not stay on even
    // though grade 1 is marked.
    TestState().Lot.LotBenchRejects = 0;
    Control<QCheckBox>(form, "Pes")->setChecked(true);
    EXPECT_FALSE(Control<QCheckBox>(form, "Pes")->isChecked());
    Control<QLineEdit>(form, "TotalePart")->setText(QStringLiteral("abc"));
    Control<QCheckBox>(form, "Corr")->setChecked(true);
    EXPECT_FALSE(Control<QCheckBox>(form, "Corr")->isChecked());
    // A declared weight that is a number but not a whole one keeps the box, without the scaling.
    Control<QLineEdit>(form, "TotalePart")->setText(QStringLiteral("12.5"));
    Control<QCheckBox>(form, "Corr")->setChecked(true);
    EXPECT_TRUE(Control<QCheckBox>(form, "Corr")->isChecked());
    EXPECT_EQ(S(T(1)), "400");
    EXPECT_EQ(S(Unit()), "gr");
}

TEST_F(LotForm, RecalculationOnTheRecordGivesTheTextsTheFormShows)
{
    // Boxes as the stored-lot print sets them, in both units, on lots with and without rejects:
    // the record's recalculation with the form's options gives every text it sets as the form
    // shows it, and its unit; the texts it leaves alone are the form's.
    struct Case {
        const char* name;
        int inGrams;
        bool partita;
        bool scarto;
        bool rejects;
        const char* declared;
    };
    // Each row is one setting of unit, boxes and rejects. The row named "scarto that cannot apply"
    // has the same values as "scarto"; only its name makes it different, through the
    // SetGradeCorrection call below.
    const Case cases[] = {
        {"plain grams", 1, false, false, true, "88"},     {"plain kilograms", 0, false, false, true, "88"},
        {"no rejects", 1, false, false, false, "88"},     {"scarto", 1, false, true, true, "88"},
        {"partita grams", 1, true, false, true, "88"},    {"both kilograms", 0, true, true, true, "88"},
        {"partita of nothing", 1, true, true, true, "0"}, {"scarto that cannot apply", 1, false, true, true, "88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState().Machine.TotalsInGrams = c.inGrams;
        SampleLot();
        if (!c.rejects) {
            TestState().Lot.LotBenchRejects.reset();
            TestState().Lot.LotSortingRejects.reset();
        }
        // The row's name decides here: grade 1 stays unmarked only for that exact text, so
        // renaming the row would silently turn it into a second "scarto" case.
        form.SetGradeCorrection(1, std::string(c.name) != "scarto that cannot apply");
        Control<QLineEdit>(form, "TotalePart")->setText(QString::fromLatin1(c.declared));
        // Marker texts that no recalculation would produce. They have to be in place before
        // RecalcLot, so that what is still there afterwards is known to have been left alone.
        Control<QLineEdit>(form, "Pesato")->setText(QStringLiteral("left"));
        Control<QLineEdit>(form, "NonPesato")->setText(QStringLiteral("alone"));
        form.SetCorrections(c.partita, c.scarto);
        form.RecalcLot();
        const LotReportFigures shown = form.ShownReportFigures();
        // The options are read after the form has recalculated, so both sides work with the boxes
        // and the declared weight as the form then holds them.
        const LotFigures::Recalculated r = LotFigures::Recalc(TestState().Lot, form.RecalcOptions());
        // Texts that the recalculation does not give are filled in from the form's own, so for
        // those the comparison below is of a text with itself.
        const LotFigures::Shown recalculated = LotFigures::ShownAfter(r, shown.Figures);
        for (size_t k = 1; k <= 15; ++k) {
            EXPECT_EQ(S(recalculated.Totals[k]), S(shown.Figures.Totals[k])) << k;
            EXPECT_EQ(S(recalculated.Percents[k]), S(shown.Figures.Percents[k])) << k;
            // Makes the comparison of totals count: each one must have been given by the
            // recalculation and not merely carried over from the form.
            EXPECT_TRUE(r.Totals[k].has_value());
        }
        const std::pair<QString, QString> texts[] = {
            {recalculated.Lavorato, shown.Figures.Lavorato},   {recalculated.LavoratoP, shown.Figures.LavoratoP},
            {recalculated.Pesato, shown.Figures.Pesato},       {recalculated.PesatoP, shown.Figures.PesatoP},
            {recalculated.NonPesato, shown.Figures.NonPesato}, {recalculated.NonPesatoP, shown.Figures.NonPesatoP},
            {recalculated.Totale, shown.Figures.Totale}};
        for (const auto& [mine, theirs] : texts) {
            EXPECT_EQ(S(mine), S(theirs));
        }
        EXPECT_EQ(S(LotFigures::UnitLabel(r.UnitInGrams)), S(shown.UnitLabel));
        EXPECT_EQ(S(shown.UnitLabel), S(Unit()));
        // Without a bench figure the edit has to keep the marker, which shows that the form skips
        // that text instead of writing a zero.
        if (!c.rejects) {
            EXPECT_EQ(S(shown.Figures.Pesato), "left");
        }
        form.SetCorrections(false, false);
    }
}

TEST(LotFigures, ShownAfterKeepsOnlyTheTextsTheRecalculationLeavesAlone)
{
    // Every grade gets its own marker, such as "t2" or "p3", so a text that lands in the wrong
    // slot is recognised.
    LotFigures::Shown before;
    for (size_t k = 1; k <= 15; ++k) {
        before.Totals[k] = QStringLiteral("t%1").arg(k);
        before.Percents[k] = QStringLiteral("p%1").arg(k);
    }
    before.Lavorato = QStringLiteral("L");
    before.NonPesato = QStringLiteral("N");
    before.Totale = QStringLiteral("T");
    LotFigures::Recalculated r;
    // The given total and the given percentage are of different grades, which shows that the two
    // are merged separately: grade 3 takes the new total but keeps its old percentage "p3".
    r.Totals[3] = QStringLiteral("  30");
    r.Percents[15] = QStringLiteral("1.00");
    r.Lavorato = QString();
    r.Totale = QStringLiteral("  99");
    const LotFigures::Shown after = LotFigures::ShownAfter(r, before);
    EXPECT_EQ(S(after.Totals[3]), "  30");
    EXPECT_EQ(S(after.Totals[2]), "t2");
    EXPECT_EQ(S(after.Percents[15]), "1.00");
    EXPECT_EQ(S(after.Percents[3]), "p3");
    EXPECT_EQ(S(after.Lavorato), "");  // an empty text is a text given
    EXPECT_EQ(S(after.NonPesato), "N");
    EXPECT_EQ(S(after.Totale), "  99");
    EXPECT_EQ(S(LotFigures::UnitLabel(true)), "gr");
    EXPECT_EQ(S(LotFigures::UnitLabel(false)), "Kg");
}

TEST_F(LotForm, KilogramEditsReadBackOnlyWhatTheOperatorChanged)
{
    TestState().Machine.TotalsInGrams = 0;
    SampleLot();
    // Chosen because its text loses grams: 12345 is shown as 12.3, and reading that back would
    // store 12300. The figure survives only if an edit whose text has not changed is not read.
    TestState().Lot.GradeTotals[2] = 12345;
    form.RecalcLot();
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotC2")->text()), "  12.3");
    Control<QLineEdit>(form, "TotC1")->setFocus();
    Control<QLineEdit>(form, "TotC1")->selectAll();
    QTest::keyClicks(Control<QLineEdit>(form, "TotC1"), QStringLiteral("1.25"));
    QTest::keyClick(Control<QLineEdit>(form, "TotC1"), Qt::Key_Return);  // TotC1KeyPress: read back, recalculate
    EXPECT_EQ(TestState().Lot.GradeTotals[1], 1250);
    EXPECT_EQ(TestState().Lot.GradeTotals[2], 12345);  // shown rounded, kept whole
    // The stored 1250 g is shown again with one decimal, so the operator's 1.25 turns into 1.3 on
    // the form while the record keeps the exact figure.
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotC1")->text()), "   1.3");

    // In gram mode every edit is read back as it stands.
    TestState().Machine.TotalsInGrams = 1;
    // Setting the texts from code moves no focus, so the exit handler is called by hand below.
    // Leaving the first edit reads the second as well, and the worked weight becomes 1250 + 777 =
    // 2027.
    Control<QLineEdit>(form, "TotC1")->setText(QStringLiteral("1250"));
    Control<QLineEdit>(form, "TotC2")->setText(QStringLiteral("777"));
    form.TotC1Exit();
    EXPECT_EQ(TestState().Lot.GradeTotals[2], 777);
    EXPECT_EQ(S(Control<QLabel>(form, "Lavorato")->text().trimmed()), "2027");
}

TEST_F(LotForm, NoteKeepsThirtyCharactersAndItsLineBreak)
{
    Control<QPlainTextEdit>(form, "Note")->setPlainText(QString(35, QLatin1Char('n')));
    EXPECT_EQ(S(form.NoteText()), std::string(30, 'n'));
    // The edit works with a bare line feed, while NoteText gives carriage return and line feed.
    // The break is kept at this stage; the lot record drops it.
    Control<QPlainTextEdit>(form, "Note")->setPlainText(QStringLiteral("ab\ncd"));
    EXPECT_EQ(S(form.NoteText()), "ab\r\ncd");
}

TEST_F(LotForm, EditsKeepOneCharacterLessThanTheirMaxLength)
{
    // The limits hold for texts set from code too, not only for typing. Those of the two codes,
    // the producer name and the declared weight, 6, 6, 89 and 8, are the same cuts that
    // EndedLotRecord applies, so the two have to change together.
    const struct {
        QLineEdit* edit;
        int kept;
    } cases[] = {{Control<QLineEdit>(form, "Numero"), 6},    {Control<QLineEdit>(form, "CodProd"), 6},
                 {Control<QLineEdit>(form, "NomeProd"), 89}, {Control<QLineEdit>(form, "TotalePart"), 8},
                 {Control<QLineEdit>(form, "TotC7"), 21},    {Control<QLineEdit>(form, "Pesato"), 21},
                 {Control<QLineEdit>(form, "NonPesato"), 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(S(c.edit->objectName()));
        c.edit->setText(QString(100, QLatin1Char('9')));
        EXPECT_EQ(c.edit->text().size(), c.kept);
    }
}

TEST_F(LotForm, ProgramBandsAreTheBoundsTimesTheMultiplier)
{
    int loaded = 0;
    // Stands in for loading from storage: it puts the program into the shared state, where the
    // form then reads it. It captures a local variable by reference, so the form must not call it
    // after this test has ended.
    form.SetProgramLoader([&loaded](int n) {
        loaded = n;
        TProgramRecord& p = TestState().Program;
        p.GradeNames[1] = QStringLiteral("EXTRA");
        // Sixteen bounds make fifteen bands: grade k runs from bound k - 1 to bound k, so grade 1
        // uses 80 and 100, and grade 15 uses 999 and the missing last one. A band with either
        // bound missing is shown empty.
        p.GradeWeights[0] = 80;
        p.GradeWeights[1] = 100;
        p.GradeWeights[14] = 999;
        p.GradeWeights[15] = std::nullopt;
        return true;
    });
    form.SetWeightMultiplier(1);
    form.ShowProgramInLotForm(4);
    EXPECT_EQ(loaded, 4);
    EXPECT_EQ(S(Control<QLabel>(form, "NomeCal1")->text()), "EXTRA");
    EXPECT_EQ(S(Control<QLabel>(form, "PesoCal1")->text()), "0080-0100");
    EXPECT_EQ(S(Control<QLabel>(form, "PesoCal15")->text()), "");  // a bound that is not a number
    // The new multiplier is followed by showing the program again, which rebuilds the labels: 80 x
    // 30 = 2400 and 100 x 30 = 3000. Bounds are padded with zeros to four digits.
    form.SetWeightMultiplier(30);
    form.ShowProgramInLotForm(4);
    EXPECT_EQ(S(Control<QLabel>(form, "PesoCal1")->text()), "2400-3000");
}

TEST(LotFigures, TextsRoundAsTheFormShowsThem)
{
    using namespace LotFigures;
    EXPECT_EQ(S(PercentText({125, 100000})), "0.13");  // 0.00125: a half away from zero
    EXPECT_EQ(S(PercentText({1, 1})), "100.00");
    // An empty ratio gives zero, which is what a lot with no weight relies on.
    EXPECT_EQ(S(PercentText({})), "0.00");
    EXPECT_EQ(S(KilogramText(250)), "   0.3");
    EXPECT_EQ(S(KilogramText(1234567)), "1234.6");
    EXPECT_EQ(S(GramsText(123456789)), "123456789");
    // Scaling rounds ties to the even neighbour, so 2.5 goes down to 2 and 3.5 up to 4, unlike the
    // percentage and kilogram texts, where ties go away from zero. The two rules must not be
    // merged.
    EXPECT_EQ(Scale(5, {1, 2}), 2);  // 2.5: a half to the even neighbour
    EXPECT_EQ(Scale(7, {1, 2}), 4);
    // The factor is exactly 1, but the weight times the numerator is about 2.1e20, far beyond 64
    // bits, so the product cannot be formed in a qint64.
    EXPECT_EQ(Scale(99999999000LL, {2147483647, 2147483647}), 99999999000LL);
}

TEST(LotFigures, KilogramTextsBecomeExactGrams)
{
    using LotFigures::KilogramsToGrams;
    // Fractions of a gram are cut: 0.0005 kg is half a gram and gives 0. The fourth value is 2 to
    // the power of 32 in grams, one more than 32 bits can hold. Leading spaces are accepted
    // because the shown texts are padded with them.
    const struct {
        const char* text;
        qint64 grams;
    } cases[] = {{"  12.5", 12500}, {"1000.3", 1000300}, {"0.0005", 0}, {"4294967.296", 4294967296LL}, {"-1.5", -1500}};
    for (const auto& c : cases)
        EXPECT_EQ(KilogramsToGrams(QString::fromLatin1(c.text)), c.grams) << c.text;
    // A space after the number makes the text unreadable, unlike spaces before it; an empty or
    // blank text is refused too and does not count as zero.
    for (const char* bad : {"", "   ", "1.2.3", "12.5 ", "abc"})
        EXPECT_FALSE(KilogramsToGrams(QString::fromLatin1(bad))) << bad;
    // The same half gram as above, but this variant rounds it up to 1 instead of cutting it.
    EXPECT_EQ(LotFigures::KilogramsToGramsRounded(QStringLiteral("0.0005")), 1);
}

}  // namespace
