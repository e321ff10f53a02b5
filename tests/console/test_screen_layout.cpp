// The run screen at 1024 x 768: status panels side by side with their texts whole, the grade
// table's headings over their columns, the band above the table no taller than its contents.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <vector>

namespace {

// Starts the console on the shared fixture, puts known texts into its labels, lets Qt lay the
// window out and then measures where the widgets and their texts end up. Positions from different
// parents are mapped into one common ancestor, the window or the grade frame, before they are
// compared, since their origins differ. Geometry is read after show() and a run of the event loop,
// because a pending layout would leave old positions. The last test leaves geometry aside and
// checks captions, shortcuts and the question that F8 brings up.
class ScreenLayout : public ConsoleFixture {
protected:
    // The longest texts each panel shows, and a full grade table.
    void FillTheScreen()
    {
        TMainTestAccess::SetStatusText(*main, 0, QStringLiteral("99 - WWWWWWWWWWWWWWW"));
        TMainTestAccess::SetStatusText(*main, 1, QStringLiteral("99,9 tz/s"));
        TMainTestAccess::SetStatusText(*main, 2, QStringLiteral("set Encoder antiorario"));
        TMainTestAccess::SetStatusText(*main, 3, QStringLiteral("2 - Attesa Encoder"));
        TFrame1* f = Control<TFrame1>(*main, "Frame11");
        for (int g = 1; g <= 15; ++g) {
            // W is among the widest letters of a proportional font, so ten of them claim more room
            // than ordinary names of that length.
            Control<QLabel>(f, QStringLiteral("NomeCal%1").arg(g))->setText(QStringLiteral("WWWWWWWWWW"));
            Control<QLabel>(f, QStringLiteral("PesoCal%1").arg(g))->setText(QStringLiteral("0800-1000"));
            Control<QLabel>(f, QStringLiteral("Uscite%1").arg(g))
                ->setText(QStringLiteral("16 16 16 16 16 16 16 16 16 16 16 16 16 16 16 16"));
            Control<QLabel>(f, QStringLiteral("TotC%1").arg(g))->setText(QStringLiteral("  999999"));
            Control<QLabel>(f, QStringLiteral("TotP%1").arg(g))->setText(QStringLiteral("100.00"));
        }
        for (QLabel* l : {Control<QLabel>(f, "Lavorato"), Control<QLabel>(f, "Pesato"), Control<QLabel>(f, "NonPesato"),
                          Control<QLabel>(f, "Totale")})
            l->setText(QStringLiteral("  999999"));
        for (QLabel* l :
             {Control<QLabel>(f, "LavoratoP"), Control<QLabel>(f, "PesatoP"), Control<QLabel>(f, "NonPesatoP")})
            l->setText(QStringLiteral("100.00"));
        Control<QLabel>(f, "LavorPrec")->setText(QStringLiteral("Lavorazione precedente n: 9999"));
        // The texts are in place before the window is sized and shown, so the layout has to fit
        // them; processEvents() lets it settle before a caller measures.
        main->resize(1024, 768);
        main->show();
        QApplication::processEvents();
        // ORVANE_SCREENSHOT=file.png keeps a picture of the screen and of the run menu to look at.
        if (const QByteArray shot = qgetenv("ORVANE_SCREENSHOT"); !shot.isEmpty()) {
            main->grab().save(QString::fromLocal8Bit(shot));
            // The menu has not been popped up, so it is given its preferred size here; grab()
            // pictures a widget at its current size.
            Control<QMenu>(*main, "Lavorazione")->resize(Control<QMenu>(*main, "Lavorazione")->sizeHint());
            // The suffix goes after the whole name: screen.png gives screen.png.menu.png.
            Control<QMenu>(*main, "Lavorazione")
                ->grab()
                .save(QString::fromLocal8Bit(shot) + QStringLiteral(".menu.png"));
        }
    }
};

TEST_F(ScreenLayout, StatusPanelsSideBySideWithTheirTextsWhole)
{
    Start();
    FillTheScreen();
    QRect previous;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QLabel* panel = main->StatusPanel(i);
        // Both corners are in window coordinates, so the panel can be held against the window's
        // own rectangle and against the panel before it.
        const QRect r(panel->mapTo(main.get(), QPoint(0, 0)), panel->size());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(main->rect().contains(r));
        if (i > 0) {
            // QRect::right() is left + width - 1, so panels that touch still pass: one at 0 with
            // width 100 has right 99, and the next may start at 100.
            EXPECT_GT(r.left(), previous.right()) << "panel " << i << " overlaps panel " << i - 1;
        }
        // A label clips a text wider than its contents rectangle without changing text(), so the
        // width has to be measured with the label's own font.
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
        previous = r;
    }
    main->hide();
}

// Where a label draws its text, from its alignment.
std::pair<int, int> TextSpan(const QLabel* l, QWidget* in)
{
    // For a contents area from 0 to 99 and a text 40 wide, left alignment gives 0-40, right
    // alignment 59-99 and centring 29-69.
    const QRect area = l->contentsRect();
    const int w = l->fontMetrics().horizontalAdvance(l->text());
    int left = area.left();
    if (l->alignment() & Qt::AlignRight)
        left = area.right() - w;
    else if (l->alignment() & Qt::AlignHCenter)
        left = area.center().x() - w / 2;
    // QWidget::mapTo() needs an ancestor of the label as its target. The mapping only shifts the
    // point, so the width can be added afterwards.
    const int x = l->mapTo(in, QPoint(left, 0)).x();
    return {x, x + w};
}

TEST_F(ScreenLayout, HeadingsStandOverTheirFigures)
{
    Start();
    FillTheScreen();
    TFrame1* f = Control<TFrame1>(*main, "Frame11");
    // The figures come from rows 1, 7 and 15, so a column that drifts further down the table is
    // noticed too.
    const struct {
        const char* heading;
        QLabel* figure;
    } columns[] = {{"Calibro", Control<QLabel>(f, "NomeCal1")},
                   {"Peso", Control<QLabel>(f, "PesoCal15")},
                   {"Uscite", Control<QLabel>(f, "Uscite7")},
                   {"Totale", Control<QLabel>(f, "TotC1")},
                   {"Percentuale", Control<QLabel>(f, "TotP15")}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.heading);
        QLabel* heading = nullptr;
        // Headings are found by the text they show, not by object name: the label named "Totale"
        // holds a number by now and does not match. If several labels show the text, the last one
        // found is used.
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->text() == QLatin1String(c.heading))
                heading = l;
        ASSERT_NE(heading, nullptr);
        const auto [hl, hr] = TextSpan(heading, f);
        const auto [fl, fr] = TextSpan(c.figure, f);
        // Two spans overlap when the larger left end lies before the smaller right end: 100-150
        // and 140-200 give 140 < 150. A partial overlap is enough, so heading and figure may be
        // aligned differently.
        EXPECT_LT(std::max(hl, fl), std::min(hr, fr))
            << "heading " << hl << "-" << hr << ", figures " << fl << "-" << fr;
        EXPECT_LT(heading->mapTo(f, QPoint(0, 0)).y(), c.figure->mapTo(f, QPoint(0, 0)).y());
    }
    // The row numbers stand right before the grade names.
    const QLabel* one = f->findChild<QLabel*>(QStringLiteral("Row1"));
    ASSERT_NE(one, nullptr);
    // The distance runs from the end of one text to the start of the other, so blank room inside
    // either label counts towards the 30 pixels.
    EXPECT_LE(TextSpan(Control<QLabel>(f, "NomeCal1"), f).first - TextSpan(one, f).second, 30);
    main->hide();
}

// With no program loaded every figure is empty: the headings still stand apart over their columns,
// and the cup number is an edit of a few digits.
TEST_F(ScreenLayout, WithNoProgramTheHeadingsStandApart)
{
    // FillTheScreen() is left out on purpose of the case: the columns get no width from figures,
    // and the headings have to keep themselves apart.
    Start();
    main->resize(1024, 768);
    main->show();
    QApplication::processEvents();
    TFrame1* f = Control<TFrame1>(*main, "Frame11");
    std::vector<std::pair<int, int>> spans;
    for (int c = 1; c <= 6; ++c) {
        const QLabel* heading = f->findChild<QLabel*>(QStringLiteral("Heading%1").arg(c));
        ASSERT_NE(heading, nullptr);
        // A heading without text has no width to compare, so its neighbours are measured against
        // each other.
        if (!heading->text().isEmpty())
            spans.push_back(TextSpan(heading, f));
    }
    // The index counts the headings that have text, so the number in the message can differ from
    // the one in the object name. Spans 10-60 and 68-120 leave 8 and just pass.
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].first - spans[i - 1].second, 8) << "heading " << i << " touches the one before";
    const QWidget* cup = f->findChild<QWidget*>(QStringLiteral("numtazza"));
    ASSERT_NE(cup, nullptr);
    EXPECT_LE(cup->width(), 150);
    main->hide();
}

TEST_F(ScreenLayout, TheBandAboveTheTableTakesOnlyItsRoom)
{
    Start();
    QPixmap logo(120, 60);
    // A new QPixmap has undefined contents until it is filled.
    logo.fill(Qt::darkGreen);
    // The logo is set before the window is shown, so its 60 pixels of height take part in the
    // layout that is measured.
    Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Logo2")->setPixmap(logo);
    FillTheScreen();
    TFrame1* f = Control<TFrame1>(*main, "Frame11");
    // A label taller than its size hint has been stretched by the layout, which would take height
    // from the table.
    for (QLabel* l : {Control<QLabel>(f, "Logo2"), Control<QLabel>(f, "LavorPrec")})
        EXPECT_LE(l->height(), l->sizeHint().height()) << l->objectName().toStdString();
    // The point at the label's full height is its lower edge, here expressed in the frame's
    // coordinates.
    const int bandBottom = Control<QLabel>(f, "Logo2")->mapTo(f, QPoint(0, Control<QLabel>(f, "Logo2")->height())).y();
    const QLabel* heading = f->findChild<QLabel*>(QStringLiteral("Heading1"));
    ASSERT_NE(heading, nullptr);
    EXPECT_LE(heading->mapTo(f, QPoint(0, 0)).y() - bandBottom, 20);
    main->hide();
}

TEST_F(ScreenLayout, ALongProgramNameEndsInAnEllipsisWithoutMovingTheOtherPanels)
{
    Start();
    FillTheScreen();
    // Taken while the shorter name from FillTheScreen() is showing, as the reference for the check
    // after the change.
    const int speedLeft = main->StatusPanel(1)->x();
    const QString name = QStringLiteral("12 - ") + QString(79, QLatin1Char('W'));
    TMainTestAccess::SetStatusText(*main, 0, name);
    // Without this the new layout might still be pending, and the old position would pass the
    // check unexamined.
    QApplication::processEvents();
    // The shortening is a matter of drawing: text() still returns all 84 characters, five of
    // prefix and 79 letters.
    EXPECT_EQ(main->StatusPanel(0)->text(), name);
    EXPECT_EQ(main->StatusPanel(1)->x(), speedLeft);
    EXPECT_LE(main->StatusPanel(3)->geometry().right(), main->statusBar()->width());
    main->hide();
}

TEST_F(ScreenLayout, FunctionKeysAreShortcutsOfTheirItemsAndReachTheirCommands)
{
    const struct {
        const char* item;
        const char* caption;
        Qt::Key key;
    } items[] = {{"Programma1", "Programma", Qt::Key_F2},
                 {"Dati1", "&Dati", Qt::Key_F3},
                 {"ModificaPU1", "&Modifica P/U", Qt::Key_F6},
                 {"Start1", "&Azzeramento", Qt::Key_F8},
                 {"Partita1", "&Fine Lavorazione", Qt::Key_F9}};
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        QAction* action = main->Item(QString::fromLatin1(i.item));
        // The ampersand marks the menu mnemonic and is part of text(), so it has to match as well.
        EXPECT_EQ(action->text(), QString::fromLatin1(i.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(i.key));
    }
    // With the run menu disabled (the unit off) F8 still asks whether to zero the totals, once.
    Start();
    main->show();
    // This is the precondition of the first key press: with the menu already enabled, it would not
    // show that F8 works while the menu is disabled.
    ASSERT_FALSE(Control<QMenu>(*main, "Lavorazione")->menuAction()->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_F8);
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
              std::vector<QString>{QStringLiteral("I totali verranno azzerati, vuoi continuare ?")});
    // And with it enabled, once as well.
    Control<QMenu>(*main, "Lavorazione")->menuAction()->setEnabled(true);
    QTest::keyClick(main.get(), Qt::Key_F8);
    // The count runs on from the first press, as the messages are not cleared between them. One
    // question per press makes two; a third would mean that one press reached the command twice.
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 2);
    main->hide();
}

}  // namespace
