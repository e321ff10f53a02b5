// The printed installation sheet, printed to PDF and read back.
#include "PdfText.h"
#include "TempDir.h"
#include "platform/PrinterCanvas.h"
#include "setup/InstallationSheet.h"

#include <gtest/gtest.h>

namespace {

// Prints the installation sheet into a PDF in a scratch folder, reads the text back and compares
// it with what the data should give. Fixture supplies one filled set of values, which the tests
// pass to PrintInstallationSheet or, after a few changes, to InstallationSheetLines. Reading the
// PDF checks content and order, while the list of lines checks the exact spacing. The test class
// also clears the PrinterCanvas hooks after each test, since they are set through static functions
// and would outlast it.
InstallationSheetData Fixture()
{
    InstallationSheetData d;
    d.Printed = QDateTime(QDate(2026, 5, 6), QTime(14, 15, 16));
    d.ComSel1 = QStringLiteral("COM2");
    d.ComSel2 = QStringLiteral("COM3");
    d.LineeSel1 = QStringLiteral("4");
    d.UsciteSel2 = QStringLiteral("24");
    d.NumTazze1 = QStringLiteral(" 512");
    d.TipoAttivMagn1 = QStringLiteral("100%");
    d.DurataMagn = QStringLiteral("45");
    d.FaseZero = QStringLiteral("0012");
    d.Apertura = QStringLiteral("0030");
    d.EncoderDirection = 1;
    for (size_t l = 1; l <= 6; ++l) {
        d.Ini[l] = QStringLiteral("%1").arg(10 * int(l), 4, 10, QLatin1Char('0'));
        d.Fin[l] = QStringLiteral("%1").arg(100 + 10 * int(l), 4, 10, QLatin1Char('0'));
        d.Kappa[l] = QStringLiteral("1.0%1").arg(l);
    }
    for (size_t e = 1; e <= 24; ++e)
        d.Dist[e] = QStringLiteral("%1").arg(30 * int(e), 4, 10, QLatin1Char('0'));
    return d;
}

class InstallationSheetPdf : public ::testing::Test {
protected:
    void TearDown() override
    {
        PrinterCanvas::SetAvailabilityHook({});
        PrinterCanvas::SetDialogHook({});
    }
    // Declaration order matters: pdf takes its path from dir and printTo takes pdf, so each needs
    // the members above it already built. Destruction runs the other way, and the folder goes
    // last.
    TempDir dir;
    QString pdf = dir.File(QStringLiteral("sheet.pdf"));
    PdfText::PrintTo printTo{pdf};
};

TEST_F(InstallationSheetPdf, EveryValueInOrder)
{
    PrinterCanvas canvas;
    ASSERT_TRUE(PrintInstallationSheet(canvas, QFont(QStringLiteral("Arial"), 8), Fixture()));
    // Read back, a run of blanks counts as one: the data holds " 512" and the sheet pads its
    // columns, yet single blanks are expected here. The sheet's empty lines do not appear either.
    QStringList expected = {"---- Stampa INSTALLAZIONE ---------- data= 06/05/2026 14:15:16",
                            "Porta Comunicazione con centralina = COM2",
                            "Porta Comunicazione ausiliaria = COM3",
                            "Numero Linee = 4",
                            "Numero Uscite = 24",
                            "Numero tazze impianto = 512",
                            "Tipo attivazione magneti = 100% 45 %",
                            "Fase zero encoder = 0012",
                            "Punto Apertura Magneti = 0030",
                            "Verso Encoder = DESTRA"};
    for (int l = 1; l <= 6; ++l)
        expected << QStringLiteral("inizio L%1 = %2 Fine L%1 = %3 Kappa L%1 = 1.0%1")
                        .arg(l)
                        .arg(10 * l, 4, 10, QLatin1Char('0'))
                        .arg(100 + 10 * l, 4, 10, QLatin1Char('0'));
    for (int e = 1; e <= 24; ++e)
        expected << QStringLiteral("Distanza Uscita %1 = %2").arg(e).arg(30 * e, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(PdfText::Lines(pdf), expected);
    EXPECT_EQ(PdfText::Pages(pdf), 1);
    PdfText::ExpectCleanWords(pdf);
    EXPECT_FALSE(PdfText::RenderFirstPage(pdf, dir.File(QStringLiteral("page"))).isEmpty());
}

TEST_F(InstallationSheetPdf, LinesKeepTheirLiteralSpacingAndDirection)
{
    InstallationSheetData d = Fixture();
    d.EncoderDirection = 0;
    // An empty value must still give its label and equals sign, with the trailing blank kept.
    d.Apertura.clear();
    const QStringList lines = InstallationSheetLines(d);
    EXPECT_TRUE(lines.contains(QStringLiteral("Verso Encoder =  SINISTRA")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Punto Apertura Magneti   = ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Distanza Uscita 9  = 0270")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Distanza Uscita 10 = 0300")));
    EXPECT_TRUE(lines.contains(QStringLiteral("inizio L1 = 0010    Fine L1 = 0110  Kappa L1 = 1.01")));
    EXPECT_EQ(lines.filter(QStringLiteral("Distanza")).size(), 24);
    EXPECT_EQ(lines.count(QString()), 5);
}

TEST_F(InstallationSheetPdf, NoPrinterOrCancelPrintsNothing)
{
    PrinterCanvas::SetAvailabilityHook([] { return false; });
    PrinterCanvas canvas;
    EXPECT_FALSE(PrintInstallationSheet(canvas, QFont(QStringLiteral("Arial"), 8), Fixture()));
    // The first refusal has to be lifted, or the second call could fail for want of a printer
    // without reaching the dialog hook.
    PrinterCanvas::SetAvailabilityHook({});
    PrinterCanvas::SetDialogHook([](QPrinter&) { return false; });
    PrinterCanvas other;
    EXPECT_FALSE(PrintInstallationSheet(other, QFont(QStringLiteral("Arial"), 8), Fixture()));
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
