/*
 * Prints the cost per kilogram under the company header and a date line. PrintCostReport gets the
 * printer, the operator's consent and an open job, in that order, and then DrawCostReport places
 * the parts from top to bottom, reporting its progress between them.
 */
#include "lots/CostReport.h"

#include "platform/Messages.h"
#include "platform/PrinterCanvas.h"
#include "platform/ReportLayout.h"
#include "storage/TextHelpers.h"

namespace {

void Progress(const ReportProgress& progress, int percent)
{
    // The callback may be empty, and calling an empty std::function would throw.
    if (progress)
        progress(QStringLiteral("Stampa Costi ") + PadLeft(QString::number(percent), 3) + QStringLiteral(" %"));
}

void DrawCostReport(PrinterCanvas& canvas, const QFont& printFont, const CostReportData& d,
                    const ReportProgress& progress)
{
    const ReportSizes size(printFont.pointSize());
    canvas.SetFont(printFont);
    Progress(progress, 5);
    canvas.SetPenWidth(3);
    ReportLayout page(canvas, 4, 40, 16, 20, 240);
    if (page.W == 0)
        Messages().Beep();
    const int left = page.M + 10;

    page.CompanyHeader(left, d.CompanyLines, size.H, size.S1);
    page.Skip(60);
    Progress(progress, 10);

    const QString sep = d.DateSeparator;
    // The separator becomes part of the format: with "/" the 5th of March 2024 prints as
    // "05/03/2024", followed by the time on a 24-hour clock.
    const QString date = QStringLiteral("  ") +
                         d.Date.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep +
                                         QStringLiteral("yyyy")) +
                         QStringLiteral("    ") + d.Time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" ");
    page.DateLine(date);

    const QString title = QStringLiteral("-> COSTI di Lavorazione <-");
    page.SectionTitle(title, size.T, size.S1);
    Progress(progress, 15);

    const QString data = QStringLiteral("* DATI dei COSTI  *");
    page.Text(left, data);
    page.Advance(data);
    page.Advance(data);
    Progress(progress, 20);
    page.Rule();
    page.Advance(data);

    // Four decimals with a point, whatever the locale: 1.5 prints as "1.5000€/KG".
    const QString cost = QStringLiteral("Costo al KG =") + QString::number(d.CostPerKgEuro, 'f', 4) +
                         QStringLiteral("€/KG");
    page.Centred(cost);
    page.Advance(cost);
    page.Advance(cost);
    canvas.SetSize(size.S0);
}

}  // namespace

PrintResult PrintCostReport(PrinterCanvas& canvas, const QFont& printFont, const CostReportData& data,
                            const ReportProgress& progress)
{
    if (!PrinterCanvas::PrinterInstalled())
        return PrintResult::NoPrinter;
    if (!canvas.ShowPrintDialog())
        return PrintResult::Cancelled;
    if (!canvas.Begin(QStringLiteral("stampa da Qz4")))
        return PrintResult::Failed;
    DrawCostReport(canvas, printFont, data, progress);
    // Drawing returns no status, so a failure after Begin is known only from End.
    return canvas.End() ? PrintResult::Printed : PrintResult::Failed;
}
