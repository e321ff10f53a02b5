// The printer canvas: text placed from its top, its sizes and pen, the PDF it writes.
#include "FileSizeLimit.h"
#include "PdfText.h"
#include "TempDir.h"
#include "platform/PrinterCanvas.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

TEST(PrinterCanvas, TextStandsBelowTheLineItIsPlacedOn)
{
    TempDir dir;
    const QString pdf = dir.File(QStringLiteral("canvas.pdf"));
    // Declared before the canvas, so it is destroyed after it.
    PdfText::PrintTo printTo(pdf);
    ASSERT_TRUE(PrinterCanvas::PrinterInstalled());
    PrinterCanvas canvas;
    ASSERT_TRUE(canvas.ShowPrintDialog());
    ASSERT_TRUE(canvas.Begin(QStringLiteral("prova")));
    canvas.SetFont(QFont(QStringLiteral("Arial"), 11));
    EXPECT_EQ(canvas.Size(), 11);
    canvas.SetPenWidth(3);
    const int h = canvas.TextHeight(QStringLiteral("Riga"));
    EXPECT_GT(h, 0);
    canvas.TextOut(100, 0, QStringLiteral("Prima"));
    canvas.TextOut(100, h, QStringLiteral("Seconda"));
    canvas.Line(100, 2 * h, canvas.PageWidth(), 2 * h);
    ASSERT_TRUE(canvas.End());

    // The page's paint area starts at the printer's margin; y = 0 is its top edge.
    const QRectF paint = canvas.Printer().pageLayout().paintRect(QPageLayout::Point);
    // The words are read back only after End() has finished the file.
    const auto words = PdfText::Words(pdf);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, QStringLiteral("Prima"));
    // Text placed by its baseline at y = 0 would stand above the paint area and fail here. The
    // half point allows for rounding.
    EXPECT_GE(words[0].yMin, paint.top() - 0.5);
    EXPECT_LE(words[0].yMin, paint.top() + 3.0);
    // The second line was placed one TextHeight() down, so this ties that height to the real
    // extent of the printed text.
    EXPECT_GE(words[1].yMin, words[0].yMax - 0.5);
    EXPECT_EQ(PdfText::OverlappingLines(words), QStringList());
    EXPECT_EQ(PdfText::Pages(pdf), 1);
}

TEST(PrinterCanvas, FontIsAlwaysARealFixedPitchWithTheSizeAndStyleGiven)
{
    // A fixed-pitch family, a proportional one and one that does not exist must all end in a fixed
    // pitch, where four i's are as wide as four W's.
    for (const char* family : {"DejaVu Sans Mono", "Arial", "No Such Font"}) {
        SCOPED_TRACE(family);
        PrinterCanvas canvas;
        QFont f(QString::fromLatin1(family), 9);
        f.setBold(true);
        canvas.SetFont(f);
        EXPECT_EQ(canvas.TextWidth(QStringLiteral("iiii")), canvas.TextWidth(QStringLiteral("WWWW")));
        EXPECT_EQ(canvas.Size(), 9);
        canvas.SetSize(13);
        EXPECT_EQ(canvas.Size(), 13);
    }
}

TEST(PrinterCanvas, HooksStandForThePrintersAndTheDialog)
{
    // The hooks are static and so shared by every canvas in the process. Each is set back to an
    // empty one after use, or later tests would meet the refusing answers.
    PrinterCanvas::SetAvailabilityHook([] { return false; });
    EXPECT_FALSE(PrinterCanvas::PrinterInstalled());
    PrinterCanvas::SetAvailabilityHook({});
    PrinterCanvas::SetDialogHook([](QPrinter&) { return false; });
    PrinterCanvas canvas;
    EXPECT_FALSE(canvas.ShowPrintDialog());
    PrinterCanvas::SetDialogHook({});
}

}  // namespace

namespace {

TEST(PrinterCanvas, ReportSizesFollowThePrintFont)
{
    struct Case {
        int s0, s1, h, t;
    };
    // S0 is the size given and the other three follow from it: 8 gives 11, 16 and 13, while 10
    // gives 14, 21 and 16.
    for (const Case c : {Case{8, 11, 16, 13}, Case{10, 14, 21, 16}, Case{9, 12, 18, 14}}) {
        const ReportSizes s(c.s0);
        EXPECT_EQ(s.S0, c.s0);
        EXPECT_EQ(s.S1, c.s1);
        EXPECT_EQ(s.H, c.h);
        EXPECT_EQ(s.T, c.t);
    }
}

}  // namespace

namespace {

// A page of many lines: its PDF is some tens of kilobytes.
void DrawLines(PrinterCanvas& canvas)
{
    canvas.SetFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // The last line stands at 200 + 50 * 119 = 6150. The number in each line differs, so the lines
    // are not mere repeats that would compress to little.
    for (int i = 0; i < 120; ++i)
        canvas.TextOut(200, 200 + 50 * i, QStringLiteral("riga %1 del documento di prova, %2").arg(i).arg(i * 7919));
}

TEST(PrinterCanvas, APrinterThatFailsOnTheWayIsSaidSoInItsError)
{
    TempDir dir;
    const QString pdf = dir.File(QStringLiteral("canvas.pdf"));
    PdfText::PrintTo printTo(pdf);
    // The size of a complete PDF, from which the limits below are taken.
    qint64 whole = 0;
    {
        PrinterCanvas canvas;
        ASSERT_TRUE(canvas.Begin(QStringLiteral("prova")));
        DrawLines(canvas);
        EXPECT_TRUE(canvas.End());
        EXPECT_TRUE(canvas.Error().isEmpty());
        whole = QFileInfo(pdf).size();
    }
    // Above 4096 the three limits all fall short of the file. With 40000 bytes they would be
    // 20000, 39992 and 1024: a cut halfway, one in the last bytes and one near the start.
    ASSERT_GT(whole, 4096);
    ASSERT_TRUE(QFile::remove(pdf));

    // The disk fills while the page is written: what Qt cannot say, the file shows.
    for (const qint64 limit : {whole / 2, whole - 8, qint64(1024)}) {
        SCOPED_TRACE(limit);
        PrinterCanvas canvas;
        // Both start as the opposite of what is expected. They are checked after the block, when
        // the size limit object is gone.
        bool begun = false;
        bool ended = true;
        {
            const FileSizeLimit full{rlim_t(limit)};
            ASSERT_TRUE(full.Active());
            begun = canvas.Begin(QStringLiteral("prova"));
            DrawLines(canvas);
            ended = canvas.End();
        }
        // Begin() succeeds even under the smallest limit; the failure is reported by End().
        EXPECT_TRUE(begun);
        EXPECT_FALSE(ended);
        EXPECT_EQ(canvas.Error(), QStringLiteral("Errore della stampante: la stampa non è stata completata!"));
        // The cut file goes, so the next limit starts without it.
        QFile::remove(pdf);
    }

    // A device takes the file without it being read back.
    {
        PdfText::PrintTo device(QStringLiteral("/dev/null"));
        PrinterCanvas canvas;
        ASSERT_TRUE(canvas.Begin(QStringLiteral("prova")));
        DrawLines(canvas);
        EXPECT_TRUE(canvas.End());
        EXPECT_TRUE(canvas.Error().isEmpty());
    }

    // A printer that cannot be opened at all.
    PdfText::PrintTo nowhere(dir.File(QStringLiteral("gone/canvas.pdf")));
    PrinterCanvas canvas;
    // The folder "gone" was never made, so Begin() itself fails. The message says the print was
    // not carried out, where a print that had begun was said not to be completed. End() after a
    // failed Begin() returns false too.
    EXPECT_FALSE(canvas.Begin(QStringLiteral("prova")));
    EXPECT_EQ(canvas.Error(), QStringLiteral("Errore della stampante: la stampa non è stata eseguita!"));
    EXPECT_FALSE(canvas.End());
}

}  // namespace
