// The printer canvas: text placed from its top, its sizes and pen, the PDF it writes.
#include "PdfText.h"
#include "platform/PrinterCanvas.h"
#include "TempDir.h"

#include <QFontInfo>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Two words and a rule go to a PDF whose word boxes are read back in points. Were y taken as the
// baseline instead of the top, "Prima" at y = 0 would stand above the paint area and its yMin
// check would fail.
TEST(PrinterCanvas, TextStandsBelowTheLineItIsPlacedOn)
{
    TempDir dir;
    const QString pdf = dir.File(QStringLiteral("canvas.pdf"));
    PdfText::PrintTo printTo(pdf);
    ASSERT_TRUE(PrinterCanvas::PrinterInstalled());
    PrinterCanvas canvas;
    ASSERT_TRUE(canvas.ShowPrintDialog());
    ASSERT_TRUE(canvas.Begin(QStringLiteral("prova")));
    canvas.SetFont(QFont(QStringLiteral("Arial"), 11));
    EXPECT_EQ(canvas.Size(), 11);
    canvas.SetPenWidth(3);
    // This height is the line pitch: the second word goes at h and the rule at 2 * h. Were it
    // smaller than the printed letters, the two words would overlap and the checks on yMax and
    // OverlappingLines would fail.
    const int h = canvas.TextHeight(QStringLiteral("Riga"));
    EXPECT_GT(h, 0);
    canvas.TextOut(100, 0, QStringLiteral("Prima"));
    canvas.TextOut(100, h, QStringLiteral("Seconda"));
    canvas.Line(100, 2 * h, canvas.PageWidth(), 2 * h);
    ASSERT_TRUE(canvas.End());

    // The page's paint area starts at the printer's margin; y = 0 is its top edge.
    const QRectF paint = canvas.Printer().pageLayout().paintRect(QPageLayout::Point);
    const auto words = PdfText::Words(pdf);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, QStringLiteral("Prima"));
    // Half a point is left for rounding, and the line below lets the word's box begin up to 3
    // points under the edge.
    EXPECT_GE(words[0].yMin, paint.top() - 0.5);
    EXPECT_LE(words[0].yMin, paint.top() + 3.0);
    EXPECT_GE(words[1].yMin, words[0].yMax - 0.5);
    EXPECT_EQ(PdfText::OverlappingLines(words), QStringList());
    EXPECT_EQ(PdfText::Pages(pdf), 1);
}

TEST(PrinterCanvas, FontIsAlwaysARealFixedPitchWithTheSizeAndStyleGiven)
{
    for (const char* family : {"DejaVu Sans Mono", "Arial", "No Such Font"}) {
        SCOPED_TRACE(family);
        PrinterCanvas canvas;
        QFont f(QString::fromLatin1(family), 9);
        f.setBold(true);
        canvas.SetFont(f);
        // Four narrow and four wide letters measure the same only in a fixed pitch face. The check
        // therefore has to hold for Arial and for a family that does not exist too, while the size
        // asked for is kept.
        EXPECT_EQ(canvas.TextWidth(QStringLiteral("iiii")), canvas.TextWidth(QStringLiteral("WWWW")));
        EXPECT_EQ(canvas.Size(), 9);
        canvas.SetSize(13);
        EXPECT_EQ(canvas.Size(), 13);
    }
}

TEST(PrinterCanvas, HooksStandForThePrintersAndTheDialog)
{
    // Hooks belong to the class, not to one canvas, and outlive this test. Each is set back with
    // an empty function so that later tests do not meet its refusal.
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
    // From 8 to 9 to 10, H goes 16, 18, 21: the steps are uneven, so a single case would not pin
    // the rounding.
    for (const Case c : {Case{8, 11, 16, 13}, Case{10, 14, 21, 16}, Case{9, 12, 18, 14}}) {
        const ReportSizes s(c.s0);
        EXPECT_EQ(s.S0, c.s0);
        EXPECT_EQ(s.S1, c.s1);
        EXPECT_EQ(s.H, c.h);
        EXPECT_EQ(s.T, c.t);
    }
}

}  // namespace
