#include "setup/InstallationSheet.h"

#include "platform/PrinterCanvas.h"
#include "platform/ReportLayout.h"

QStringList InstallationSheetLines(const InstallationSheetData& d)
{
    QStringList lines;
    lines << QString();
    lines << QStringLiteral(" ---- Stampa INSTALLAZIONE ---------- data= ") +
                 d.Printed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" ");
    lines << QString();
    lines << QStringLiteral("Porta Comunicazione con centralina = ") + d.ComSel1;
    lines << QStringLiteral("Porta Comunicazione ausiliaria     = ") + d.ComSel2;
    lines << QStringLiteral("Numero Linee             = ") + d.LineeSel1;
    lines << QStringLiteral("Numero Uscite            = ") + d.UsciteSel2;
    lines << QStringLiteral("Numero tazze impianto    = ") + d.NumTazze1;
    lines << QStringLiteral("Tipo attivazione magneti = ") + d.TipoAttivMagn1 + QStringLiteral("   ") + d.DurataMagn +
                 QStringLiteral(" %");
    lines << QStringLiteral("Fase zero encoder        = ") + d.FaseZero;
    lines << QStringLiteral("Punto Apertura Magneti   = ") + d.Apertura;
    lines << (d.EncoderDirection == 1 ? QStringLiteral("Verso Encoder =  DESTRA")
                                      : QStringLiteral("Verso Encoder =  SINISTRA"));
    lines << QString();
    for (size_t l = 1; l <= 6; ++l) {
        const QString n = QString::number(l);
        lines << QStringLiteral("inizio L") + n + QStringLiteral(" = ") + d.Ini[l] + QStringLiteral("    Fine L") + n +
                     QStringLiteral(" = ") + d.Fin[l] + QStringLiteral("  Kappa L") + n + QStringLiteral(" = ") +
                     d.Kappa[l];
    }
    lines << QString();
    for (size_t e = 1; e <= 24; ++e)
        lines << QStringLiteral("Distanza Uscita ") + QString::number(e).leftJustified(2) + QStringLiteral(" = ") +
                     d.Dist[e];
    lines << QString();
    return lines;
}

bool PrintInstallationSheet(PrinterCanvas& canvas, const QFont& printFont, const InstallationSheetData& d)
{
    // Without a printer the test ends before the dialog is opened.
    if (!PrinterCanvas::PrinterInstalled() || !canvas.ShowPrintDialog())
        return false;
    if (!canvas.Begin(QStringLiteral("Stampa Installazione da QZ7")))
        return false;
    canvas.SetPenWidth(3);
    canvas.SetFont(printFont);
    canvas.SetSize(ReportSizes(printFont.pointSize()).S1);
    ReportLayout page(canvas, 4, 40, 16, 20, 260);
    const int left = page.M;
    // The rules end at 16/20 of the page width: 1600 on a page 2000 wide.
    const int right = (20 - 4) * canvas.PageWidth() / 20;
    for (const QString& line : InstallationSheetLines(d)) {
        // Value lines start with a caption, so an empty value is not mistaken for a rule.
        if (line.isEmpty()) {
            page.RuleTo(left + 1, right);
            page.Skip(5);
        } else {
            page.Text(left, line);
            page.Advance(line);
        }
    }
    canvas.SetSize(printFont.pointSize());
    return canvas.End();
}
