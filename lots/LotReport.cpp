/*
 * Prints one lot's report as a single top-to-bottom pass over a canvas. PrintLotReport opens and
 * closes the print job around DrawLotReport, which does all the drawing. The figures arrive as
 * finished texts, and only padding and units are added here. Text calls place words on the current
 * line and the Advance and Skip calls move on from it, so the order of the statements is the order
 * on the paper. Progress goes out through an optional callback along the way.
 */
#include "lots/LotReport.h"

#include "platform/Messages.h"
#include "platform/PrinterCanvas.h"
#include "platform/ReportLayout.h"
#include "storage/TextHelpers.h"

#include <QDateTime>

namespace {

void Progress(const ReportProgress& progress, int checkpoint)
{
    // Twenty checkpoints of 5 % each make up the report, so checkpoint 7 shows 35 %. The callback
    // defaults to empty and is then skipped.
    if (progress)
        progress(QStringLiteral("Stampa Bolla ") + PadLeft(QString::number(5 * checkpoint), 3) + QStringLiteral(" %"));
}

}  // namespace

PrintResult PrintLotReport(PrinterCanvas& canvas, const QFont& printFont, bool withoutDialog, int n,
                           const QString& title, const LotReportData& data, const ReportProgress& progress)
{
    if (!PrinterCanvas::PrinterInstalled())
        return PrintResult::NoPrinter;
    // The dialog comes before Begin, so a cancelled print leaves no document open.
    if (!withoutDialog && !canvas.ShowPrintDialog())
        return PrintResult::Cancelled;
    if (!canvas.Begin(QStringLiteral("stampa da Qz4")))
        return PrintResult::Failed;
    DrawLotReport(canvas, printFont, n, title, data, progress);
    // Drawing returns no status, so a job counts as printed only when End succeeds.
    return canvas.End() ? PrintResult::Printed : PrintResult::Failed;
}

// Needs a document already begun on the canvas and does not end it. The canvas keeps the report's
// font, at size S0, on return.
void DrawLotReport(PrinterCanvas& canvas, const QFont& printFont, int n, const QString& title, const LotReportData& d,
                   const ReportProgress& progress)
{
    // Every text size derives from the font's point size, which Qt gives as -1 for a font sized in
    // pixels.
    const ReportSizes size(printFont.pointSize());
    canvas.SetFont(printFont);
    Progress(progress, 1);
    canvas.SetPenWidth(3);
    ReportLayout page(canvas, 2, 40, 18, 20, 240);
    if (page.W == 0)
        Messages().Beep();
    canvas.SetSize(size.S1);
    const int left = page.M + 10;

    page.CompanyHeader(left, d.CompanyLines, size.H, size.S1);
    page.Skip(60);
    Progress(progress, 2);

    const QString date = QStringLiteral("  ") + d.Date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("    ") +
                         d.Time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" ");
    page.DateLine(date);

    const QString heading = QStringLiteral("-> ") + title + QStringLiteral(" <-");
    page.SectionTitle(heading, size.T, size.S1);
    Progress(progress, 3);

    page.Text(left, QStringLiteral("* DATI di LAVORAZIONE  *"));
    const QString lot = QStringLiteral("Bolla Ritiro n. : ") + PadLeft(d.LotCode, 6);
    // With no Advance since the heading on the left, the lot number lands on the same line at the
    // right. The registration number goes on the line below, and its second Advance leaves a gap
    // before the producer.
    page.Right(lot);
    page.Advance(lot);
    const QString reg = QStringLiteral("Registrazione n. : ") +
                        (n > 0 ? PadLeft(QString::number(n), 6) : QStringLiteral("---"));
    page.Right(reg);
    page.Advance(reg);
    page.Advance(reg);

    const QStringList producer = {
        QStringLiteral("Produttore"),
        QStringLiteral("Codice      : ") + PadRight(d.ProducerCode.left(6), 20),
        QStringLiteral("Descrizione : ") + PadLeft(d.ProducerName.left(20), 20),
        QStringLiteral("Note        : ") + PadLeft(d.Note, 30),
    };
    for (const QString& line : producer) {
        page.Text(left, line);
        page.Advance(line);
    }
    Progress(progress, 4);
    page.Rule();
    page.Skip(5);

    const QString grades = QStringLiteral("-> RIPARTIZIONE CALIBRI <-");
    page.SectionTitle(grades, size.T, size.S1);

    // Gram mode: the figures are grams only when the configuration and the form's unit both say so.
    const bool grams = d.TotalsInGrams && d.UnitLabel == QStringLiteral("gr");
    // In gram mode "1250" becomes "1250 gr" unpadded; otherwise "1.3" is padded to 8 characters
    // before " kg".
    auto weight = [grams](const QString& text) {
        return grams ? text + QStringLiteral(" gr") : PadLeft(text, 8) + QStringLiteral(" kg");
    };
    auto percent = [](const QString& text) { return PadLeft(text, 6) + QStringLiteral(" %"); };
    // The grade table and the final totals in the body size, or smaller where their columns would
    // run into each other or off the page.
    const int pw = canvas.PageWidth();
    // Widths are measured at the canvas's current size, so this check holds only for the size set
    // when it runs. It repeats the columns and strings of the drawing loop below: exits from 28 to
    // 78, totals up to 93, percentages up to the page edge. A column or suffix changed in one
    // place must be changed in the other. The first test reserves room for sixteen two-digit exits
    // even when the actual texts are shorter.
    auto tableFits = [&] {
        bool fits = page.X(28) + 16 * canvas.TextWidth(QStringLiteral("00 ")) <= page.X(78) &&
                    page.X(95) + canvas.TextWidth(QStringLiteral("Perc.")) <= pw;
        for (size_t k = 1; k <= 15; ++k) {
            int x = page.X(28);
            for (size_t j = 1; j <= 16; ++j)
                x += canvas.TextWidth(d.Exits[k][j] + QStringLiteral(" "));
            fits = fits && x <= page.X(78) && page.X(78) + canvas.TextWidth(weight(d.Totals[k])) <= page.X(93) &&
                   page.X(93) + canvas.TextWidth(percent(d.Percents[k])) <= pw;
        }
        return fits;
    };
    // The same kind of check for the final totals, with columns at 38, 65 and 85. One label stands
    // for all four, and the grand total has no percentage to measure.
    auto totalsFit = [&] {
        bool fits = true;
        for (const QString* v : {&d.Lavorato, &d.Pesato, &d.NonPesato, &d.Totale})
            fits = fits && page.X(65) + canvas.TextWidth(weight(*v)) <= page.X(85);
        for (const QString* p : {&d.LavoratoP, &d.PesatoP, &d.NonPesatoP})
            fits = fits && page.X(85) + canvas.TextWidth(percent(*p)) <= pw;
        return fits && page.X(38) + canvas.TextWidth(QStringLiteral("Scarto Selezione: ")) <= page.X(65);
    };
    const int tableSize = page.FitSize(size.S1, tableFits);
    const int totalsSize = page.FitSize(size.S1, totalsFit);
    // Back to the body size, so that the program line does not depend on the size the fitting left
    // behind.
    canvas.SetSize(size.S1);

    const QString program = QStringLiteral("PROGRAMMA N. : ") + d.ProgramCode + QStringLiteral(" - ") + d.ProgramName;
    page.Centred(program);
    page.Advance(program);
    page.Advance(program);

    canvas.SetSize(tableSize);
    page.Text(page.X(7), QStringLiteral("Descr."));
    // The heading is blanked under the same flag that leaves out the bounds in each row.
    page.Text(page.X(17), d.PrintGramWeights ? QStringLiteral("Peso") : QStringLiteral("    "));
    page.Text(page.X(45), QStringLiteral("Uscite"));
    page.Text(page.X(82), QStringLiteral("Totali"));
    page.Text(page.X(95), QStringLiteral("Perc."));
    page.Advance(QStringLiteral("Descr."));
    Progress(progress, 5);

    // The grade and exit arrays are used from index 1, their element 0 unused. All fifteen rows
    // are printed, including those with empty texts.
    for (int k = 1; k <= 15; ++k) {
        const QString number = PadLeft(QString::number(k), 2);
        page.Text(page.X(1), number);
        page.Text(page.X(7), d.GradeNames[size_t(k)]);
        if (d.PrintGramWeights)
            page.Text(page.X(16), d.MinBounds[size_t(k)] + QStringLiteral("-") + d.MaxBounds[size_t(k)]);
        // Exits are set one after another by measured width, not in fixed columns, so a longer
        // text pushes the later ones right. The trailing blank is part of the width, as in
        // tableFits.
        int x = page.X(28);
        for (int j = 1; j <= 16; ++j) {
            const QString exit = d.Exits[size_t(k)][size_t(j)] + QStringLiteral(" ");
            page.Text(x, exit);
            x += canvas.TextWidth(exit);
        }
        page.Text(page.X(78), weight(d.Totals[size_t(k)]));
        page.Text(page.X(93), percent(d.Percents[size_t(k)]));
        page.Advance(number);
        // Rows 1 to 11 report checkpoints 6 to 16, and rows 12 to 14 repeat 16. Row 15 reports
        // nothing, since 17 follows after the rule.
        if (k < 15)
            Progress(progress, k <= 11 ? 5 + k : 16);
    }
    page.Advance();
    canvas.SetSize(size.S1);
    page.Rule();
    Progress(progress, 17);
    page.Skip(5);

    const QString totals = QStringLiteral("-> TOTALI FINALI <-");
    page.SectionTitle(totals, size.T, size.S1);
    page.Advance(totals);
    canvas.SetSize(totalsSize);

    struct Row {
        QString label, value, percent;
        int checkpoint;
    };
    // Pesato is printed as "Scarto Banchi" and NonPesato as "Scarto Selezione". A checkpoint of 0
    // means the row reports no progress.
    const Row rows[] = {
        {QStringLiteral("Lavorato        : "), d.Lavorato, d.LavoratoP, 18},
        {QStringLiteral("Scarto Banchi   : "), d.Pesato, d.PesatoP, 0},
        {QStringLiteral("Scarto Selezione: "), d.NonPesato, d.NonPesatoP, 19},
    };
    for (const Row& r : rows) {
        page.Text(page.X(38), r.label);
        if (r.checkpoint)
            Progress(progress, r.checkpoint);
        page.Text(page.X(65), weight(r.value));
        page.Text(page.X(85), percent(r.percent));
        page.Advance(r.label);
    }
    const QString total = QStringLiteral("TOTALE          : ");
    page.Text(page.X(38), total);
    page.Text(page.X(65), weight(d.Totale));
    page.Advance(total);
    page.Advance(total);
    canvas.SetSize(size.S1);
    Progress(progress, 20);

    // Either the cost label or the lire text brings up the rule and the heading. The lines below
    // are drawn regardless, so an hourly production or euro text alone appears without a heading.
    if (!d.CostLabel.isEmpty() || !d.CostLire.isEmpty()) {
        page.Rule();
        page.Skip(5);
        const QString costs = QStringLiteral("-> COSTI <-");
        page.SectionTitle(costs, size.T, size.S1);
    }
    page.Text(left, d.HourlyProduction);
    page.Advance(d.HourlyProduction);
    page.Text(left, d.CostLabel);
    // The lire text shares the label's line, and the euro text goes beneath it in the same column.
    page.Text(page.X(20), d.CostLire);
    page.Advance(d.CostLabel);
    page.Text(page.X(20), d.CostEuro);
    page.Advance(d.CostEuro);
    canvas.SetSize(size.S0);
}
