#include "ProgramEditorControls.h"
#include "RecordingMessages.h"
#include "programs/TNewProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

class Editor : public ::testing::Test {
protected:
    void SetUp() override { editor.Clear(); }

    // Finds a control by its object name, exact in case, and gives null when no line edit has that
    // name.
    QLineEdit* Cell(const char* name) { return editor.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    // A drop of the picked exit on a control, through the events a real drag delivers.
    bool Drop(QWidget* target)
    {
        QMimeData data;
        data.setData(QString::fromLatin1(TNewProgram::kExitMime),
                     QByteArray::number(TNewProgramTestAccess::SelectedExit(editor)));
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
    void DefaultRectangles()
    {
        // Exits 1 to 12 are horizontal bands one below the other; 13 to 24 have no height.
        const int tops[14] = {0, 36, 63, 90, 116, 143, 170, 196, 223, 250, 276, 303, 335, 552};
        TExitRectangles exits = editor.ExitRectangles();
        for (size_t k = 1; k <= 24; ++k) {
            exits.xpos[k] = 0;
            exits.xposf[k] = 800;
            exits.ypos[k] = k <= 12 ? tops[k] : 0;
            exits.yposf[k] = k <= 12 ? tops[k + 1] : 0;
        }
        editor.SetExitRectangles(exits);
    }

    // Declared before the editor, the recorder exists while the editor is built and is destroyed
    // after it.
    RecordingMessages messages;
    TNewProgram editor;
};

TEST_F(Editor, ControlsCarryTheirDesignNames)
{
    for (const char* name :
         {"NomeProgramma", "Button1",       "PageControl1", "PesiSheet1", "ConfezioneSheet1", "Image1",
          "NomeCal15",     "PesoCalMin1",   "PesoCalMax15", "Uscita1a",   "Uscita15p",        "Uscita1E",
          "Uscita1F",      "Uscita1H",      "UScita4g",     "UScita8f",   "Uscita9E",         "UScita9f",
          "Uscita_glob1",  "Uscita_glob10", "Edit1",        "Edit6",      "Uscita_zero1",     "Uscita_zero10",
          "Edit7",         "Edit12",        "NomeCalb1",    "Pconf15",    "Nconf15",          "Peso",
          "Peso1",         "Peso14"})
        EXPECT_NE(editor.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(editor.findChild<QWidget*>(QStringLiteral("Uscita1e")), nullptr);
    EXPECT_EQ(S(editor.windowTitle()), "Nuovo programma");
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("Edit1"))->property("Tag").toInt(), 11);
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("Edit12"))->property("Tag").toInt(), 16);
}

TEST_F(Editor, NamesAreCutToOneLessThanTheirLength)
{
    GradeNameEdit(editor, 1)->setText(QStringLiteral("ABCDEFG"));
    EXPECT_EQ(S(GradeNameEdit(editor, 1)->text()), "ABCDEF");
    NameEdit(editor)->setText(QString(100, QLatin1Char('x')));
    EXPECT_EQ(NameEdit(editor)->text().size(), 79);
}

TEST_F(Editor, ExitCellHoldsTwoCharactersAsTyped)
{
    QLineEdit* cell = ExitEdit(editor, 2, 3);
    EXPECT_EQ(S(cell->text()), "00");
    cell->setCursorPosition(0);
    QTest::keyClick(cell, Qt::Key_7);
    EXPECT_EQ(S(cell->text()), "70");
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("07"));
    EXPECT_EQ(S(cell->text()), "07");
    // Only exit numbers: a comma would shift the slots stored after it.
    cell->setCursorPosition(0);
    QTest::keyClick(cell, Qt::Key_Comma);
    EXPECT_EQ(S(cell->text()), "07");
    cell->setText(QStringLiteral(" 5"));
    EXPECT_EQ(S(cell->text()), "05");
    EXPECT_EQ(S(PackWeightEdit(editor, 1)->text()), "000000");
}

TEST_F(Editor, LeavingABoundNormalisesIt)
{
    struct Case {
        int step;
        int length;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {0, 4, "15", "015"},    {0, 4, "150", "0150"},  {0, 4, "", "000"},       {0, 4, " 15", "0015"},
        {10, 5, "155", "0160"}, {10, 5, "145", "0140"}, {10, 5, "9996", "9990"}, {10, 5, "99999", "99999"},
    };
    for (const Case& c : cases) {
        QLineEdit* bound = MinEdit(editor, 14);  // linked to nothing
        TNewProgramTestAccess::WeightStep(editor) = c.step;
        bound->setMaxLength(c.length);
        TNewProgramTestAccess::LastEditName(editor).clear();
        bound->setText(QString::fromLatin1(c.typed));
        editor.PesoCalMin1Exit(bound);
        EXPECT_EQ(S(bound->text()), c.shown) << c.step << " '" << c.typed << "'";
        EXPECT_TRUE(messages.Entries().empty());
    }
}

TEST_F(Editor, BoundsOfNeighbouringGradesAreLinked)
{
    TNewProgramTestAccess::LinkBands(editor) = true;
    MaxEdit(editor, 3)->setText(QStringLiteral("120"));
    EXPECT_EQ(S(MinEdit(editor, 4)->text()), "120");
    MinEdit(editor, 4)->setText(QStringLiteral("130"));
    EXPECT_EQ(S(MaxEdit(editor, 3)->text()), "130");
    MaxEdit(editor, 12)->setText(QStringLiteral("200"));
    MinEdit(editor, 13)->setText(QStringLiteral("140"));
    EXPECT_EQ(S(MaxEdit(editor, 12)->text()), "200");
    TNewProgramTestAccess::LinkBands(editor) = false;
    MaxEdit(editor, 5)->setText(QStringLiteral("300"));
    EXPECT_EQ(S(MinEdit(editor, 6)->text()), "");
}

TEST_F(Editor, SalvaFillsMissingBoundsAndClosesWithOk)
{
    TNewProgramTestAccess::LinkBands(editor) = true;
    MaxEdit(editor, 5)->setText(QStringLiteral("000"));
    MaxEdit(editor, 7)->setMaxLength(5);
    MaxEdit(editor, 7)->setText(QStringLiteral("0000"));
    QTimer::singleShot(0, &editor, [this] { QTest::mouseClick(SaveButton(editor), Qt::LeftButton); });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    EXPECT_EQ(S(MinEdit(editor, 1)->text()), "015");
    EXPECT_EQ(S(MaxEdit(editor, 1)->text()), "999");
    EXPECT_EQ(S(MaxEdit(editor, 5)->text()), "999");
    EXPECT_EQ(S(MinEdit(editor, 6)->text()), "999");
    EXPECT_EQ(S(MaxEdit(editor, 7)->text()), "0000");
    EXPECT_EQ(S(PackTypeCombo(editor, 1)->currentText()), "Alternato");
}

TEST_F(Editor, SalvaAsksForANameWhereTheStoreNeedsOne)
{
    editor.SetNameRequired(true);
    QTimer::singleShot(0, &editor, [this] {
        QTest::mouseClick(SaveButton(editor), Qt::LeftButton);
        EXPECT_TRUE(editor.isVisible());
        NameEdit(editor)->setText(QStringLiteral("PERE"));
        QTest::mouseClick(SaveButton(editor), Qt::LeftButton);
    });
    EXPECT_EQ(editor.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Entries().size(), 1u);
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il programma deve avere un nome!")});
    EXPECT_EQ(S(NameEdit(editor)->text()), "PERE");
}

TEST_F(Editor, CloseBoxCancels)
{
    QTimer::singleShot(0, &editor, [this] { editor.reject(); });
    EXPECT_EQ(editor.exec(), QDialog::Rejected);
}

TEST_F(Editor, RecordGoesInScaledAndComesBackDivided)
{
    for (int g = 1; g <= 12; ++g) {
        MinEdit(editor, g)->setMaxLength(5);
        MaxEdit(editor, g)->setMaxLength(5);
    }
    TProgramRecord r;
    r.GradeWeights[0] = 12;
    r.GradeWeights[1] = 1200;
    r.PackTypes[4] = QStringLiteral("Numero");
    r.PackWeights[13] = QStringLiteral("hidden");
    editor.ShowRecord(r, 10);
    EXPECT_EQ(S(MinEdit(editor, 1)->text()), "0120");
    EXPECT_EQ(S(MaxEdit(editor, 1)->text()), "12000");
    EXPECT_EQ(S(MinEdit(editor, 2)->text()), "12000");  // the same boundary
    EXPECT_EQ(S(MaxEdit(editor, 2)->text()), "");       // not linked while loading
    EXPECT_TRUE(TNewProgramTestAccess::LinkBands(editor));
    EXPECT_EQ(S(ExitEdit(editor, 1, 1)->text()), "00");
    EXPECT_EQ(S(PackTypeCombo(editor, 4)->currentText()), "Numero");

    MinEdit(editor, 1)->setText(QStringLiteral("0150"));
    MaxEdit(editor, 1)->setText(QStringLiteral("0120"));
    MinEdit(editor, 2)->setText(QStringLiteral("0130"));
    TProgramRecord back;
    back.PackWeights[13] = QStringLiteral("kept");
    editor.TakeRecord(back, 10, nullptr);  // the bounds the record had not got are refused
    EXPECT_EQ(back.GradeWeights[0], 15);
    EXPECT_EQ(back.GradeWeights[1], 13);  // the boundary is the next grade's lower bound
    EXPECT_EQ(S(back.PackTypes[4]), "Numero");
    EXPECT_EQ(S(back.PackWeights[13]), "kept");
}

TEST_F(Editor, PressOnThePicturePicksTheExitOfItsRectangle)
{
    DefaultRectangles();
    EXPECT_EQ(editor.ExitAt(10, 100), 3);
    EXPECT_EQ(editor.ExitAt(10, 90), 24);  // on an edge
    EXPECT_EQ(editor.ExitAt(10, 400), 12);
    // The bitmap is twice the control's size: a press at 5, 50 is the bitmap point 10, 100.
    QPixmap plant(Control<QLabel>(editor, QStringLiteral("Image1"))->size() * 2);
    plant.fill(Qt::white);
    Control<QLabel>(editor, QStringLiteral("Image1"))->setPixmap(plant);
    editor.Image1StartDrag(QPoint(5, 50));
    EXPECT_EQ(TNewProgramTestAccess::SelectedExit(editor), 3);
    // No picture: every press is the point 0, 0.
    Control<QLabel>(editor, QStringLiteral("Image1"))->setPixmap(QPixmap());
    editor.Image1StartDrag(QPoint(5, 50));
    EXPECT_EQ(TNewProgramTestAccess::SelectedExit(editor), 24);
}

TEST_F(Editor, DroppedExitGoesIntoTheCell)
{
    TNewProgramTestAccess::SelectedExit(editor) = 5;
    EXPECT_TRUE(Drop(Cell("Uscita3a")));  // the first free slot of grade 3
    EXPECT_EQ(S(ExitEdit(editor, 3, 1)->text()), "05");
    EXPECT_EQ(S(ExitEdit(editor, 3, 2)->text()), "00");
    EXPECT_EQ(S(ExitEdit(editor, 2, 1)->text()), "00");

    TNewProgramTestAccess::SelectedExit(editor) = 24;  // a press outside every rectangle
    EXPECT_TRUE(Drop(Cell("Uscita3a")));
    EXPECT_EQ(S(ExitEdit(editor, 3, 1)->text()), "05");
}

TEST_F(Editor, DropOnALimeEditFillsOrClearsItsColumn)
{
    TNewProgramTestAccess::SelectedExit(editor) = 7;
    EXPECT_TRUE(Drop(Cell("Uscita_glob3")));
    for (int g = 1; g <= 15; ++g)
        EXPECT_EQ(S(ExitEdit(editor, g, 3)->text()), "07") << g;
    EXPECT_EQ(S(Cell("Uscita_glob3")->text()), "00");

    ExitEdit(editor, 9, 16)->setText(QStringLiteral("12"));
    TNewProgramTestAccess::SelectedExit(editor) = 24;
    EXPECT_TRUE(Drop(Cell("Edit6")));  // slot 16
    for (int g = 1; g <= 15; ++g)
        EXPECT_EQ(S(ExitEdit(editor, g, 16)->text()), "00") << g;
}

TEST_F(Editor, DropOnThePictureChangesNothingAndAquaClickClearsAColumn)
{
    TNewProgramTestAccess::SelectedExit(editor) = 7;
    EXPECT_FALSE(Drop(Control<QLabel>(editor, QStringLiteral("Image1"))));
    for (int g = 1; g <= 15; ++g)
        for (int s = 1; s <= 16; ++s)
            ASSERT_EQ(S(ExitEdit(editor, g, s)->text()), "00");

    for (int g = 1; g <= 15; ++g)
        ExitEdit(editor, g, 11)->setText(QStringLiteral("04"));
    ExitEdit(editor, 1, 10)->setText(QStringLiteral("04"));
    QTest::mouseClick(Cell("Edit1"), Qt::LeftButton);  // lime, slot 11: a click does nothing
    EXPECT_EQ(S(ExitEdit(editor, 1, 11)->text()), "04");
    QTest::mouseClick(Cell("Edit7"), Qt::LeftButton);  // aqua, slot 11
    for (int g = 1; g <= 15; ++g)
        EXPECT_EQ(S(ExitEdit(editor, g, 11)->text()), "00") << g;
    EXPECT_EQ(S(ExitEdit(editor, 1, 10)->text()), "04");
}

TEST_F(Editor, PackagingSheetIsHiddenAndShowsTheGradeNames)
{
    EXPECT_FALSE(Control<QTabWidget>(editor, QStringLiteral("PageControl1"))->isTabVisible(1));
    EXPECT_FALSE(PackWeightEdit(editor, 13)->isEnabled());
    GradeNameEdit(editor, 2)->setText(QStringLiteral("EXTRA"));
    editor.PageControl1Change();
    EXPECT_EQ(S(Control<QLabel>(editor, QStringLiteral("NomeCalb%1").arg(2))->text()), "EXTRA");
}

}  // namespace
