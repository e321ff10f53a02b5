// The plant-map calibration: corners clicked on the picture, edits taken on "Salva".
#include "FormControl.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "platform/ModalForm.h"
#include "setup/Tcalimgplani.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Button17 and Button18 are "Salva" and "Cancella", so the numbering jumps over them: exit 16 is
// Button16, exit 17 is Button19 and exit 24 is Button26.
QPushButton* ExitButton(const Tcalimgplani& form, int exit)
{
    return Control<QPushButton>(form, QStringLiteral("Button%1").arg(exit <= 16 ? exit : exit + 2));
}

// Left, top, right, bottom, with index 0 unused. Top and bottom depend on the exit, so a row
// written to the wrong exit is noticed: exit 5 gets 0, 41, 800, 65.
std::array<TExitCorners, 25> Corners()
{
    std::array<TExitCorners, 25> corners;
    for (int k = 1; k <= 24; ++k)
        corners[k] = {0, 36 + k, 800, 60 + k};
    return corners;
}

// The destructor clears whatever handler is set, not just its own, so two scripts should not
// overlap.
struct ModalScript {
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

// The folder and the message recorder are declared before the form and so outlive it.
class PlantMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The picture has to be on disk before the form is set up, because the form loads it then
        // and later draws from its own copy.
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(dir.File(QStringLiteral("pianta.bmp")), "BMP"));
        form.SetProgramDir(dir.Path());
        form.ShowExitCorners(Corners());
        form.show();
    }
    // The position is in pixels of the label, which the form converts to pixels of the picture.
    void Click(Qt::MouseButton button, QPoint at)
    {
        QTest::mouseClick(Control<QLabel>(form, "Image1"), button, {}, at);
    }
    // The edits of one exit in the order left, top, right, bottom, as texts.
    std::vector<QString> Row(int k) const
    {
        return {Control<QLineEdit>(form, QStringLiteral("xini%1").arg(k))->text(),
                Control<QLineEdit>(form, QStringLiteral("yini%1").arg(k))->text(),
                Control<QLineEdit>(form, QStringLiteral("xfin%1").arg(k))->text(),
                Control<QLineEdit>(form, QStringLiteral("yfin%1").arg(k))->text()};
    }

    TempDir dir;
    RecordingMessages messages;
    Tcalimgplani form;
};

TEST_F(PlantMap, TwoClicksSetTheCornersOfTheSelectedExitInPicturePixels)
{
    ExitButton(form, 5)->click();
    EXPECT_EQ(form.CurrentExit(), 5);
    EXPECT_EQ(form.CornerStep(), 1);
    // The label measures 433 by 601 and the picture 800 by 600. A click is scaled by these and cut
    // to a whole number: x 216 gives 216 * 800 / 433 = 399, y 300 gives 300 * 600 / 601 = 299.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("qz7 image x=433  y=601"));
    EXPECT_EQ(Control<QLabel>(form, "Image1")->toolTip(),
              QStringLiteral("selezionare angolo alto a sinistra della uscita"));
    // The present rectangle in red.
    EXPECT_EQ(form.Picture().pixelColor(400, 41), QColor(Qt::red));

    Click(Qt::LeftButton, {216, 300});  // a drag, no corner
    EXPECT_EQ(form.CornerStep(), 1);
    Click(Qt::RightButton, {216, 300});
    EXPECT_EQ(Row(5), (std::vector<QString>{"399", "299", "800", "65"}));
    EXPECT_EQ(Control<QLabel>(form, "Image1")->toolTip(),
              QStringLiteral("selezionare angolo basso a destra della uscita"));
    Click(Qt::RightButton, {432, 600});
    // The second corner fills only right and bottom: 432 * 800 / 433 = 798 and 600 * 600 / 601 =
    // 599.
    EXPECT_EQ(Row(5), (std::vector<QString>{"399", "299", "798", "599"}));
    EXPECT_EQ(form.CurrentExit(), 0);
    EXPECT_EQ(form.CornerStep(), 0);
    EXPECT_EQ(Control<QLabel>(form, "Image1")->toolTip(), QStringLiteral("fine calibrazione"));
    // The new rectangle replaces the old one on a fresh picture.
    EXPECT_EQ(form.Picture().pixelColor(600, 299), QColor(Qt::red));
    // This point lies on the top edge of the old rectangle, at 36 + 5 = 41. White here proves that
    // the old outline was not simply drawn over.
    EXPECT_EQ(form.Picture().pixelColor(400, 41), QColor(Qt::white));

    // The second corner ended the selection, so a further right click finds no exit to change.
    Click(Qt::RightButton, {10, 10});
    EXPECT_EQ(Row(5), (std::vector<QString>{"399", "299", "798", "599"}));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(PlantMap, AClickRewritesEditsTypedAndNotYetTaken)
{
    Control<QLineEdit>(form, "xini3")->setText(QStringLiteral("123"));
    ExitButton(form, 7)->click();
    Click(Qt::RightButton, {1, 1});
    // A corner click refills the edits from the working copy. The 123 typed for exit 3 was never
    // taken by "Salva", so its 0 comes back.
    EXPECT_EQ(Row(3), (std::vector<QString>{"0", "39", "800", "63"}));
    EXPECT_EQ(Row(7), (std::vector<QString>{"1", "0", "800", "67"}));
}

TEST_F(PlantMap, SalvaTakesEveryEditIntoTheWorkingCopyOrNoneAtAll)
{
    // One good edit and one bad one together: the 123 must not be taken while "12a" is refused.
    Control<QLineEdit>(form, "xini3")->setText(QStringLiteral("123"));
    Control<QLineEdit>(form, "yfin24")->setText(QStringLiteral("12a"));
    {
        const ModalScript script([&](QDialog&) {
            Control<QPushButton>(form, "Button17")->click();
            return form.result();
        });
        EXPECT_FALSE(form.Execute());
    }
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("y fine della Uscita 24: '12a' non è un numero intero")});
    EXPECT_EQ(form.ExitCorners()[3].Left, 0);

    // A leading blank does not stop the text from being read as 580.
    Control<QLineEdit>(form, "yfin24")->setText(QStringLiteral(" 580"));
    const ModalScript script([&](QDialog&) {
        Control<QPushButton>(form, "Button17")->click();
        return form.result();
    });
    ASSERT_TRUE(form.Execute());
    EXPECT_EQ(form.ExitCorners()[3].Left, 123);
    EXPECT_EQ(form.ExitCorners()[24].Bottom, 580);
    // The next click keeps what was typed and taken.
    ExitButton(form, 7)->click();
    Click(Qt::RightButton, {1, 1});
    EXPECT_EQ(Control<QLineEdit>(form, "xini3")->text(), QStringLiteral("123"));
}

TEST_F(PlantMap, CancellaTakesNothing)
{
    Control<QLineEdit>(form, "xini1")->setText(QStringLiteral("55"));
    const ModalScript script([&](QDialog&) {
        Control<QPushButton>(form, "Button18")->click();
        return form.result();
    });
    EXPECT_FALSE(form.Execute());
    EXPECT_EQ(form.ExitCorners()[1].Left, 0);
    // "Cancella" leaves the typed text standing in the edit, while the working copy keeps its 0.
    EXPECT_EQ(Control<QLineEdit>(form, "xini1")->text(), QStringLiteral("55"));
}

TEST_F(PlantMap, AMissingPictureIsToldAndClicksSetNothing)
{
    ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("pianta.bmp"))));
    // The fixture's own form already holds the picture, so the case needs a second form made after
    // the file is gone.
    Tcalimgplani bare;  // a folder without the picture from the start
    bare.SetProgramDir(dir.Path());
    bare.ShowExitCorners(Corners());
    bare.show();
    ExitButton(bare, 2)->click();
    // Showing the form and pressing an exit button give one message between them, not one each.
    ASSERT_EQ(messages.Count(MessageKind::Error), 1);
    EXPECT_TRUE(messages.Texts(MessageKind::Error)[0].contains(QStringLiteral("pianta.bmp")));
    // With a picture this click would set 399 and 299. Here the edits keep the figures given for
    // exit 2, with top 36 + 2 and bottom 60 + 2.
    QTest::mouseClick(Control<QLabel>(bare, "Image1"), Qt::RightButton, {}, {216, 300});
    EXPECT_EQ(Control<QLineEdit>(bare, "xini2")->text(), QStringLiteral("0"));
    EXPECT_EQ(Control<QLineEdit>(bare, "yini2")->text(), QStringLiteral("38"));
    EXPECT_EQ(Control<QLineEdit>(bare, "xfin2")->text(), QStringLiteral("800"));
    EXPECT_EQ(Control<QLineEdit>(bare, "yfin2")->text(), QStringLiteral("62"));
}

TEST_F(PlantMap, ThePictureAsLoadedIsRedrawnWithoutTheFile)
{
    // The file is removed after SetUp has loaded it, so both the red outline and its later removal
    // must come from the copy in memory.
    ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("pianta.bmp"))));
    ExitButton(form, 5)->click();
    EXPECT_EQ(form.Picture().pixelColor(400, 41), QColor(Qt::red));
    Click(Qt::RightButton, {216, 300});
    Click(Qt::RightButton, {432, 600});
    EXPECT_EQ(form.Picture().pixelColor(600, 299), QColor(Qt::red));
    EXPECT_EQ(form.Picture().pixelColor(400, 41), QColor(Qt::white));
    EXPECT_TRUE(messages.Entries().empty());
}

}  // namespace
