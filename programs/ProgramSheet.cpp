#include "programs/ProgramSheet.h"

#include "platform/PrinterCanvas.h"
#include "platform/ReportLayout.h"
#include "programs/ProgramTexts.h"
#include "storage/TextHelpers.h"

void FillProgramSheet(const TProgramRecord& record, int multiplier, ProgramSheetData& d)
{
    const TProgramTexts shown = ProgramTexts(record, multiplier);
    d.Name = shown.Name;
    d.GradeNames = shown.GradeNames;
    d.MinBounds = shown.MinBounds;
    d.MaxBounds = shown.MaxBounds;
    d.Exits = shown.Exits;
    d.PackWeights = shown.PackWeights;
    d.PackCounts = shown.PackCounts;
    d.PackTypes = shown.PackTypes;
}

bool PrintProgramSheet(PrinterCanvas& canvas, const QFont& printFont, const ProgramSheetData& d)
{
    // No check of its own for a printer: the dialog tells when there is none.
    if (!canvas.ShowPrintDialog())
        return false;
    // Once Begin has succeeded there is no early return, so the job reaches End.
    if (!canvas.Begin(QStringLiteral("Stampa Prog. da QZ7")))
        return false;
    const ReportSizes size(printFont.pointSize());
    canvas.SetFont(printFont);
    canvas.SetPenWidth(3);
    canvas.SetSize(size.S1);
    ReportLayout page(canvas, 2, 40, 18, 20, 260);
    const int left = page.M + 10;

    page.CompanyHeader(left, d.CompanyLines, size.H, size.S1);

    const QString date = QStringLiteral("  ") + d.Printed.toString(QStringLiteral("dd/MM/yyyy")) +
                         QStringLiteral("    ") + d.Printed.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" ");
    page.Right(date);
    page.Advance(date);
    page.Rule();
    page.Skip(12);

    // Program 7 reads "PROGRAMMA N. :  7 - " and its name, the number filled with a blank to two
    // places.
    const QString heading = QStringLiteral("PROGRAMMA N. : ") + PadLeft(QString::number(d.Number), 2) +
                            QStringLiteral(" - ") + d.Name;
    page.Centred(heading);
    page.Advance(heading);
    page.Rule();
    page.Advance(heading);

    // The table in the body size, or smaller where its columns would run into each other or off the page.
    const int pw = canvas.PageWidth();
    page.FitSize(size.S1, [&] {
        // The sixteen exit headings start at column 25 and must end by column 75, where the
        // packaging weight begins; the last two headings are held to the page width.
        bool fits = page.X(25) + 16 * canvas.TextWidth(QStringLiteral(" 10")) <= page.X(75) &&
                    page.X(84) + canvas.TextWidth(QStringLiteral("Confezione")) <= pw &&
                    page.X(99) + canvas.TextWidth(QStringLiteral("F")) <= pw;
        // Each row is measured as well, since the editor's texts can be wider than the headings:
        // the exits must end by column 75, the weight by 87 and the count by 99.
        for (size_t r = 1; r <= 15; ++r) {
            int x = page.X(26);
            for (size_t j = 1; j <= 16; ++j)
                x += canvas.TextWidth(d.Exits[r][j] + QStringLiteral(" "));
            fits = fits && x <= page.X(75) && page.X(75) + canvas.TextWidth(d.PackWeights[r]) <= page.X(87) &&
                   page.X(87) + canvas.TextWidth(d.PackCounts[r]) <= page.X(99);
        }
        return fits;
    });
    page.Text(page.X(0), QStringLiteral("Cal"));
    page.Text(page.X(5), QStringLiteral("Descr."));
    page.Text(page.X(16), QStringLiteral("Pesi"));
    page.Text(page.X(35), QStringLiteral("Uscite"));
    page.Text(page.X(84), QStringLiteral("Confezione"));
    page.Advance(QStringLiteral("Confezione"));

    page.Text(page.X(0), QStringLiteral("N."));
    // Measured after FitSize, because the width changes with the size chosen there.
    const int step = canvas.TextWidth(QStringLiteral(" 10"));
    for (int j = 1; j <= 16; ++j)
        page.Text(page.X(25) + (j - 1) * step,
                  QLatin1Char(' ') + QString::number(j).rightJustified(2, QLatin1Char('0')));
    page.Text(page.X(75), QStringLiteral("Peso"));
    page.Text(page.X(87), QStringLiteral("Numero"));
    page.Text(page.X(99), QStringLiteral("F"));
    page.Advance(QStringLiteral("F"));
    page.Advance(QStringLiteral("F"));

    // Declared outside the loop because the last row's letter is used once more, for the Advance
    // after the table.
    QString type;
    for (size_t r = 1; r <= 15; ++r) {
        page.Text(page.X(0), PadLeft(QString::number(r), 2));
        page.Text(page.X(5), d.GradeNames[r]);
        page.Text(page.X(15), d.MinBounds[r] + QStringLiteral("-") + d.MaxBounds[r]);
        for (size_t j = 1; j <= 16; ++j) {
            const QString slot = d.Exits[r][j] + QStringLiteral(" ");
            page.Text(page.X(26) + int(j - 1) * canvas.TextWidth(slot), slot);
        }
        page.Text(page.X(75), d.PackWeights[r]);
        page.Text(page.X(87), d.PackCounts[r]);
        // "Peso" prints as P, "Numero" as N and "Alternato" as A; an empty or one-letter text
        // prints as a dash.
        type = d.PackTypes[r].size() > 1 ? d.PackTypes[r].left(1) : QStringLiteral("-");
        page.Text(page.X(99), type);
        page.Advance(type);
    }
    page.Advance(type);
    page.Rule();
    canvas.SetSize(size.S0);
    // The result of End is passed on, so a job that fails at its close counts as not printed.
    return canvas.End();
}
