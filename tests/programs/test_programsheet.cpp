// The printed program sheet: a program with all fifteen grades, printed to PDF and read back.
#include "PdfText.h"
#include "TempDir.h"
#include "platform/PrinterCanvas.h"
#include "programs/ProgramSheet.h"

#include <gtest/gtest.h>

namespace {

// The per-grade arrays are filled from index 1 to 15 and the company lines from 1 to 4, with an
// empty slot 0 there. Bounds, exits, weights and counts depend on the grade, so a swapped row or
// column shows up in the printed text.
ProgramSheetData Fixture()
{
    ProgramSheetData d;
    d.CompanyLines = {QString(), QStringLiteral("AZIENDA AGRICOLA ROSSI"), QStringLiteral("Via dei Campi 12"),
                      QStringLiteral("40100 Bologna"), QStringLiteral("Tel. 051 123456")};
    d.Printed = QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7));
    d.Number = 7;
    d.Name = QStringLiteral("PESCHE GIALLE");
    // The five types repeat over the grades, so grades 4, 9 and 14 have an empty type and 5, 10
    // and 15 have X; both are expected on paper as a dash.
    const QStringList types = {QStringLiteral("Peso"), QStringLiteral("Numero"), QStringLiteral("Alternato"), QString(),
                               QStringLiteral("X")};
    for (size_t r = 1; r <= 15; ++r) {
        d.GradeNames[r] = QStringLiteral("G%1").arg(r);
        d.MinBounds[r] = QString::number(100 + 20 * int(r - 1));
        d.MaxBounds[r] = QString::number(119 + 20 * int(r - 1));
        for (size_t j = 1; j <= 16; ++j)
            d.Exits[r][j] = QStringLiteral("00");
        // Only the exit with the grade's own number differs from 00: grade 3 has 03 at exit 3.
        // Exit 16 stays 00 for every grade.
        d.Exits[r][r] = QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        d.PackWeights[r] = QStringLiteral("%1").arg(500 * int(r), 6, 10, QLatin1Char('0'));
        d.PackCounts[r] = QStringLiteral("%1").arg(int(r), 6, 10, QLatin1Char('0'));
        d.PackTypes[r] = types[int(r - 1) % types.size()];
    }
    return d;
}

class ProgramSheetPdf : public ::testing::Test {
protected:
    // The hook is static and would outlast the test that set it, so it is cleared here even when
    // an assertion has ended the test early.
    void TearDown() override { PrinterCanvas::SetDialogHook({}); }
    TempDir dir;
    // The initialisers run in declaration order: dir must come before pdf, and pdf before printTo.
    QString pdf = dir.File(QStringLiteral("sheet.pdf"));
    PdfText::PrintTo printTo{pdf};
};

TEST_F(ProgramSheetPdf, AllFifteenGradesInOrderOnOnePage)
{
    PrinterCanvas canvas;
    ASSERT_TRUE(PrintProgramSheet(canvas, QFont(QStringLiteral("Arial"), 8), Fixture()));
    const QStringList lines = PdfText::Lines(pdf);
    QStringList expected = {"AZIENDA AGRICOLA ROSSI",
                            "Via dei Campi 12",
                            "40100 Bologna",
                            "Tel. 051 123456",
                            "01/12/2026 09:05:07",
                            "PROGRAMMA N. : 7 - PESCHE GIALLE",
                            "Cal Descr. Pesi Uscite Confezione",
                            "N. 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 Peso Numero F"};
    const QStringList typeLetters = {"P", "N", "A", "-", "-"};
    for (int r = 1; r <= 15; ++r) {
        QStringList exits;
        for (int j = 1; j <= 16; ++j)
            exits << (j == r ? QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')) : QStringLiteral("00"));
        // The first arg fills both %1 marks, and each later one fills the lowest mark left. Grade
        // 2 gives 2 G2 120-139, then its sixteen exits, 001000, 000002 and N.
        expected << QStringLiteral("%1 G%1 %2-%3 %4 %5 %6 %7")
                        .arg(r)
                        .arg(100 + 20 * (r - 1))
                        .arg(119 + 20 * (r - 1))
                        .arg(exits.join(QLatin1Char(' ')))
                        .arg(500 * r, 6, 10, QLatin1Char('0'))
                        .arg(r, 6, 10, QLatin1Char('0'))
                        .arg(typeLetters[(r - 1) % 5]);
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(PdfText::Pages(pdf), 1);
    PdfText::ExpectCleanWords(pdf);
    EXPECT_FALSE(PdfText::RenderFirstPage(pdf, dir.File(QStringLiteral("page"))).isEmpty());
}

TEST_F(ProgramSheetPdf, CancelledDialogPrintsNothing)
{
    // Returning false from the hook stands for the operator cancelling the print dialog.
    PrinterCanvas::SetDialogHook([](QPrinter&) { return false; });
    PrinterCanvas canvas;
    EXPECT_FALSE(PrintProgramSheet(canvas, QFont(QStringLiteral("Arial"), 8), Fixture()));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ProgramSheetPdf, LargeFontStaysOnThePageWithoutOverlaps)
{
    PrinterCanvas canvas;
    ASSERT_TRUE(PrintProgramSheet(canvas, QFont(QStringLiteral("Arial"), 40), Fixture()));
    PdfText::ExpectCleanWords(pdf);
    const QString text = PdfText::Layout(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("AZIENDA AGRICOLA ROSSI")));
    EXPECT_TRUE(text.contains(QStringLiteral("G15")));
}

}  // namespace
