// The printed lot report and the cost report, printed to PDF and read back with poppler's tools.
#include "PdfText.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "lots/CostReport.h"
#include "lots/LotReport.h"
#include "platform/PrinterCanvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A lot of program 7 "MELE", grades C1 to C15, exits 01 to 15 in slot a, in grams.
LotReportData FixtureLot()
{
    // The report prints weights and percentages as the texts it is given, so they are set by hand
    // here. The weights agree with each other: the grades run from 1000 to 15000 and add up to
    // 120000, and the rejects of 3000 and 2000 bring that to 125000. The producer's code and name
    // are longer than their printed fields on purpose, to show the cut.
    LotReportData d;
    d.CompanyLines = {QString(), QStringLiteral("AZIENDA AGRICOLA ROSSI"), QStringLiteral("Via dei Campi 12"),
                      QStringLiteral("40100 Bologna"), QStringLiteral("Tel. 051 123456")};
    d.Date = QDate(2026, 3, 4);
    d.Time = QTime(7, 8, 9);
    d.LotCode = QStringLiteral("4711");
    d.ProducerCode = QStringLiteral("PR0012XY");
    d.ProducerName = QStringLiteral("Bianchi Giovanni e Figli snc");
    d.Note = QStringLiteral("consegna del mattino");
    d.ProgramCode = QStringLiteral(" 7");
    d.ProgramName = QStringLiteral("MELE");
    d.PrintGramWeights = true;
    d.TotalsInGrams = true;
    d.UnitLabel = QStringLiteral("gr");
    for (size_t k = 1; k <= 15; ++k) {
        d.GradeNames[k] = QStringLiteral("C%1").arg(k);
        // Bands ten units apart: grade 1 has 80-89, grade 9 has 160-169 and grade 15 has 220-229,
        // which are the values looked for in the printed rows.
        d.MinBounds[k] = QString::number(80 + 10 * int(k - 1));
        d.MaxBounds[k] = QString::number(89 + 10 * int(k - 1));
        for (size_t j = 1; j <= 16; ++j)
            d.Exits[k][j] = QStringLiteral("00");
        d.Exits[k][1] = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        d.Totals[k] = QStringLiteral("%1").arg(1000 * int(k), 8);
        d.Percents[k] = QStringLiteral("%1").arg(QString::number(0.83 * double(k), 'f', 2));
    }
    d.Lavorato = QStringLiteral("  120000");
    d.LavoratoP = QStringLiteral("96.00");
    d.Pesato = QStringLiteral("    3000");
    d.PesatoP = QStringLiteral("2.40");
    d.NonPesato = QStringLiteral("    2000");
    d.NonPesatoP = QStringLiteral("1.60");
    d.Totale = QStringLiteral("  125000");
    d.HourlyProduction = QStringLiteral("Produzione oraria = 12.5 ql/h");
    d.CostLabel = QStringLiteral("Costo al Kg. ");
    d.CostLire = QStringLiteral("L. ") + QStringLiteral("%1").arg(97, 6);
    d.CostEuro = QStringLiteral("€. ") + QStringLiteral("%1").arg(QStringLiteral("0.050"), 10);
    return d;
}

QFont PrintFont(int size = 8)
{
    QFont f(QStringLiteral("Arial"), size);
    f.setBold(true);
    return f;
}

// Prints into a PDF in a temporary folder and reads the file back. Messages and the printer hooks
// are set for the whole program, so TearDown puts them back; otherwise a test that plays a missing
// printer would make the next ones fail.
class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override { SetMessages(&messages); }
    void TearDown() override
    {
        PrinterCanvas::SetAvailabilityHook({});
        PrinterCanvas::SetDialogHook({});
        SetMessages(nullptr);
    }
    // The defaults are a registered lot printed without a dialog. The progress texts are added to
    // the list and not cleared, so a test that prints twice finds both runs in it.
    PrintResult Print(const LotReportData& d, int n = 12, const QString& title = QStringLiteral("LAVORAZIONE"),
                      const QFont& font = PrintFont(), bool withoutDialog = true)
    {
        PrinterCanvas canvas;
        return PrintLotReport(canvas, font, withoutDialog, n, title, d, [this](const QString& t) { progress << t; });
    }
    // Every word inside its page and no text line over another, on every page; page 1 renders.
    void ExpectCleanLayout()
    {
        // Stops if no words were found, because an empty page would otherwise pass the layout
        // checks.
        ASSERT_FALSE(PdfText::ExpectCleanWords(pdf).empty());
        const QString png = PdfText::RenderFirstPage(pdf, dir.File(QStringLiteral("page")));
        QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(image.width(), 300);
    }
    // The index of the first line at or after from that holds text; -1 when none does.
    static int Find(const QStringList& lines, const QString& text, int from = 0)
    {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }
    // The order of these members matters: the PDF path is made from the folder, and the print
    // redirection from the path. They are destroyed in reverse, so the redirection ends before the
    // folder goes.
    TempDir dir;
    QString pdf = dir.File(QStringLiteral("report.pdf"));
    PdfText::PrintTo printTo{pdf};
    RecordingMessages messages;
    QStringList progress;
};

TEST_F(ReportPdf, LotReportPrintsEveryBlockInOrderWithTheFixtureFigures)
{
    ASSERT_EQ(Print(FixtureLot()), PrintResult::Printed);
    const QStringList lines = PdfText::Lines(pdf);
    // The blocks top to bottom, each after the one before.
    const QStringList order = {"AZIENDA AGRICOLA ROSSI",
                               "Via dei Campi 12",
                               "40100 Bologna",
                               "Tel. 051 123456",
                               "04/03/2026 07:08:09",
                               "-> LAVORAZIONE <-",
                               "* DATI di LAVORAZIONE * Bolla Ritiro n. : 4711",
                               "Registrazione n. : 12",
                               "Produttore",
                               "Codice : PR0012",
                               "Descrizione : Bianchi Giovanni e F",
                               "Note : consegna del mattino",
                               "-> RIPARTIZIONE CALIBRI <-",
                               "PROGRAMMA N. : 7 - MELE",
                               "Descr. Peso Uscite Totali Perc.",
                               "1 C1 80-89 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 1000 gr 0.83 %",
                               "9 C9 160-169 09 00",
                               "15 C15 220-229 15 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 15000 gr 12.45 %",
                               "-> TOTALI FINALI <-",
                               "Lavorato : 120000 gr 96.00 %",
                               "Scarto Banchi : 3000 gr 2.40 %",
                               "Scarto Selezione: 2000 gr 1.60 %",
                               "TOTALE : 125000 gr",
                               "-> COSTI <-",
                               "Produzione oraria = 12.5 ql/h",
                               "Costo al Kg. L. 97",
                               "€. 0.050"};
    // Each search begins one line after the last match, so a line cannot serve two entries and a
    // block printed out of order is not found. The position moves only on a match, so one missing
    // line gives one failure and the entries after it are still checked.
    int at = -1;
    for (const QString& text : order) {
        const int next = Find(lines, text, at + 1);
        EXPECT_GT(next, at) << text.toStdString() << "\n" << lines.join(QLatin1Char('\n')).toStdString();
        if (next > at)
            at = next;
    }
    // A name of 28 characters is cut to 20, a code of 8 to 6.
    EXPECT_EQ(Find(lines, QStringLiteral("Figli")), -1);
    EXPECT_EQ(Find(lines, QStringLiteral("PR0012XY")), -1);
    EXPECT_EQ(PdfText::Pages(pdf), 1);
    ExpectCleanLayout();
}

TEST_F(ReportPdf, LotReportProgressGoesThroughItsCheckpoints)
{
    ASSERT_EQ(Print(FixtureLot()), PrintResult::Printed);
    // Guards front() and back() below, which must not be called on an empty list.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.front(), QStringLiteral("Stampa Bolla   5 %"));
    EXPECT_EQ(progress.back(), QStringLiteral("Stampa Bolla 100 %"));
    // Counts every checkpoint of the lot report, so adding or removing a progress step changes
    // this number as well.
    EXPECT_EQ(progress.size(), 23);
    EXPECT_TRUE(progress.contains(QStringLiteral("Stampa Bolla  80 %")));
}

TEST_F(ReportPdf, SamplingPrintKilogramsAndNoCosts)
{
    LotReportData d = FixtureLot();
    // The form shows kilograms: every weight is right-justified in 8 with " kg", even with
    // TotalsInGrams on; the weight bands and the cost block are left out.
    d.UnitLabel = QStringLiteral("Kg");
    // Takes the weight band column out of both the heading and the rows, so "Descr." is followed
    // directly by "Uscite".
    d.PrintGramWeights = false;
    for (size_t k = 1; k <= 15; ++k)
        d.Totals[k] = QStringLiteral("%1").arg(QString::number(double(k), 'f', 1), 6);
    d.Lavorato = QStringLiteral("1234.6");
    d.Totale = QStringLiteral("1250.0");
    // The cost block depends on these texts: with all of them empty neither its heading nor the
    // production line is printed.
    d.HourlyProduction = d.CostLabel = d.CostLire = d.CostEuro = QString();
    // A number of 0 means that there is no registration, and it is printed as "---".
    ASSERT_EQ(Print(d, 0, QStringLiteral("CAMPIONATURA")), PrintResult::Printed);
    const QString text = PdfText::Layout(pdf);
    const QStringList lines = PdfText::Lines(pdf);
    EXPECT_GE(Find(lines, QStringLiteral("-> CAMPIONATURA <-")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("Registrazione n. : ---")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("Descr. Uscite Totali Perc.")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("1 C1 01 00")), 0);
    EXPECT_EQ(Find(lines, QStringLiteral("80-89")), -1);
    EXPECT_GE(Find(lines, QStringLiteral("15.0 kg")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("Lavorato : 1234.6 kg 96.00 %")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("TOTALE : 1250.0 kg")), 0);
    // Searched in the whole text and not line by line, so one weight left in grams anywhere makes
    // the test fail.
    EXPECT_FALSE(text.contains(QStringLiteral(" gr")));
    EXPECT_FALSE(text.contains(QStringLiteral("COSTI")));
    EXPECT_FALSE(text.contains(QStringLiteral("Produzione")));
    ExpectCleanLayout();
}

TEST_F(ReportPdf, LotAboveAMillionGramsPrintsItsGrams)
{
    LotReportData d = FixtureLot();
    // Seven digits and one space still fill the 8-character column, so the weight must appear
    // whole and with its unit.
    d.Totals[3] = QStringLiteral(" 1234567");
    d.Lavorato = QStringLiteral(" 2345678");
    d.Totale = QStringLiteral(" 2350678");
    ASSERT_EQ(Print(d), PrintResult::Printed);
    const QStringList lines = PdfText::Lines(pdf);
    EXPECT_GE(Find(lines, QStringLiteral("1234567 gr")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("Lavorato : 2345678 gr")), 0);
    EXPECT_GE(Find(lines, QStringLiteral("TOTALE : 2350678 gr")), 0);
}

TEST_F(ReportPdf, OnlyTheProductionLineWithoutCostTexts)
{
    LotReportData d = FixtureLot();
    // The production text stays set, so its line is printed, but without the cost texts the
    // "COSTI" heading is left out.
    d.CostLabel = d.CostLire = d.CostEuro = QString();
    ASSERT_EQ(Print(d), PrintResult::Printed);
    const QString text = PdfText::Layout(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Produzione oraria = 12.5 ql/h")));
    EXPECT_FALSE(text.contains(QStringLiteral("COSTI")));
}

TEST_F(ReportPdf, NoPrinterOrCancelledDialogPrintsNothingAndSaysNothing)
{
    // Plays a machine without a printer. Both reports have to give up before creating the output,
    // so not even an empty file may be there.
    PrinterCanvas::SetAvailabilityHook([] { return false; });
    EXPECT_EQ(Print(FixtureLot()), PrintResult::NoPrinter);
    EXPECT_FALSE(QFile::exists(pdf));
    PrinterCanvas canvas;
    CostReportData cost;
    EXPECT_EQ(PrintCostReport(canvas, PrintFont(), cost), PrintResult::NoPrinter);
    EXPECT_FALSE(QFile::exists(pdf));

    // An empty hook gives the availability check back, so that the following prints get as far as
    // the dialog.
    PrinterCanvas::SetAvailabilityHook({});
    int dialogs = 0;
    // Returning false is the operator's cancel; the counter shows whether the dialog was asked for
    // at all.
    PrinterCanvas::SetDialogHook([&dialogs](QPrinter&) {
        ++dialogs;
        return false;
    });
    EXPECT_EQ(Print(FixtureLot(), 12, QStringLiteral("LAVORAZIONE"), PrintFont(), false), PrintResult::Cancelled);
    EXPECT_EQ(dialogs, 1);
    // At an automatic end of lot no dialog is shown.
    EXPECT_EQ(Print(FixtureLot(), 12, QStringLiteral("LAVORAZIONE"), PrintFont(), true), PrintResult::Printed);
    // Still 1: the print without a dialog did not call the hook, which would have cancelled it.
    EXPECT_EQ(dialogs, 1);
    // The caller learns of a missing printer or a cancel from the result alone, with no error
    // message shown.
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
}

TEST_F(ReportPdf, LargeFontGoesOnToASecondPageWithoutOverlaps)
{
    // The same lot at 20 points instead of 8 no longer fits on one page. The company lines and the
    // final total must both still be printed, so nothing is lost at the page break.
    ASSERT_EQ(Print(FixtureLot(), 12, QStringLiteral("LAVORAZIONE"), PrintFont(20)), PrintResult::Printed);
    EXPECT_EQ(PdfText::Pages(pdf), 2);
    const QString text = PdfText::Layout(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("TOTALE")));
    EXPECT_TRUE(text.contains(QStringLiteral("AZIENDA AGRICOLA ROSSI")));
    ExpectCleanLayout();
}

TEST_F(ReportPdf, CostReportPrintsItsLinesAndTheCostInEuro)
{
    int dialogs = 0;
    // Returning true lets the print go on. The cost report takes no option to skip the dialog, so
    // it is expected exactly once.
    PrinterCanvas::SetDialogHook([&dialogs](QPrinter&) {
        ++dialogs;
        return true;
    });
    CostReportData d;
    d.CompanyLines = FixtureLot().CompanyLines;
    d.Date = QDate(2026, 3, 4);
    d.Time = QTime(17, 8, 9);
    // Printed with four decimals, so 0.05 gives "0.0500".
    d.CostPerKgEuro = 0.05;
    PrinterCanvas canvas;
    QStringList steps;
    ASSERT_EQ(PrintCostReport(canvas, PrintFont(), d, [&steps](const QString& t) { steps << t; }),
              PrintResult::Printed);
    EXPECT_EQ(dialogs, 1);
    const QStringList lines = PdfText::Lines(pdf);
    const QStringList expected = {"AZIENDA AGRICOLA ROSSI", "Via dei Campi 12",       "40100 Bologna",
                                  "Tel. 051 123456",        "04/03/2026 17:08:09",    "-> COSTI di Lavorazione <-",
                                  "* DATI dei COSTI *",     "Costo al KG =0.0500€/KG"};
    // The whole list is compared, so an extra or missing line fails, unlike in the lot report's
    // test, which looks only for chosen lines in order. The empty first company line leaves no
    // line in the text read back.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(steps,
              QStringList({"Stampa Costi   5 %", "Stampa Costi  10 %", "Stampa Costi  15 %", "Stampa Costi  20 %"}));
    EXPECT_EQ(PdfText::Pages(pdf), 1);
    ExpectCleanLayout();
}

TEST_F(ReportPdf, ConfiguredFontMissingGivesARealFixedPitch)
{
    // The exit codes stand in even steps only with a fixed pitch: with a font that does not exist
    // the sixteen codes of a row keep three characters each.
    ASSERT_EQ(Print(FixtureLot(), 12, QStringLiteral("LAVORAZIONE"), QFont(QStringLiteral("No Such Font"), 8)),
              PrintResult::Printed);
    std::vector<PdfText::Page> pages;
    const auto words = PdfText::Words(pdf, &pages);
    std::vector<double> xs;
    // The row is found by the height of the word "C1", compared whole so that "C10" to "C15" do
    // not match. On that row grade 1 has one "01" and fifteen "00", which makes the sixteen codes;
    // the band, weight and percentage there are different words.
    double rowTop = -1;
    for (const auto& w : words)
        if (w.text == QLatin1String("C1"))
            rowTop = w.yMin;
    for (const auto& w : words)
        if (qAbs(w.yMin - rowTop) < 0.01 && (w.text == QLatin1String("00") || w.text == QLatin1String("01")))
            xs.push_back(w.xMin);
    // Stops here if codes are missing or run together into one word, as the steps below are read
    // by index.
    ASSERT_EQ(xs.size(), 16u);
    // The first step is the measure for all the others, with 0.2 allowed for rounding in the
    // positions read back.
    for (size_t i = 2; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], xs[1] - xs[0], 0.2);
    // Even steps alone would also be found if all the codes stood on one spot, so the step must
    // have a real width.
    EXPECT_GT(xs[1] - xs[0], 1.0);
}

}  // namespace
