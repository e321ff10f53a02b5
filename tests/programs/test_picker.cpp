#include "FormControl.h"
#include "platform/ListBox.h"
#include "programs/TListaProgrammi.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"PESCHE", "MELE", "PERE", "KIWI"})
            Control<ListBox>(picker, QStringLiteral("ListaBox"))->addItem(QString::fromLatin1(name));
    }
    QPoint RowCentre(int row) const
    {
        return Control<ListBox>(picker, QStringLiteral("ListaBox"))->rowRect(row).center();
    }
    TListaProgrammi picker;
};

TEST_F(Picker, ClickOnAnEntryClosesWithOkAndLeavesThePickedRow)
{
    QTimer::singleShot(0, &picker, [this] {
        QTest::mouseClick(Control<ListBox>(picker, QStringLiteral("ListaBox"))->viewport(), Qt::LeftButton, {},
                          RowCentre(2));
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(Control<ListBox>(picker, QStringLiteral("ListaBox"))->currentRow(), 2);
    EXPECT_EQ(Control<ListBox>(picker, QStringLiteral("ListaBox"))
                  ->text(Control<ListBox>(picker, QStringLiteral("ListaBox"))->currentRow()),
              QStringLiteral("PERE"));
}

TEST_F(Picker, ArrowKeyMoveClosesWithOk)
{
    Control<ListBox>(picker, QStringLiteral("ListaBox"))->setCurrentRow(0);
    QTimer::singleShot(0, &picker,
                       [this] { QTest::keyClick(Control<ListBox>(picker, QStringLiteral("ListaBox")), Qt::Key_Down); });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(Control<ListBox>(picker, QStringLiteral("ListaBox"))->currentRow(), 1);
}

// The list reached with Tab has no current entry: the first arrow key picks the first entry, and
// Return or Space the entry the arrow keys left current.
TEST_F(Picker, KeyboardFromTheFocusPicksTheEntryItNames)
{
    struct Case {
        const char* what;
        std::vector<Qt::Key> keys;
        int picked;
    };
    const std::vector<Case> cases = {
        {"Down from no entry", {Qt::Key_Down}, 0},   {"Up from no entry", {Qt::Key_Up}, 0},
        {"Return on an entry", {Qt::Key_Return}, 2}, {"Enter on an entry", {Qt::Key_Enter}, 2},
        {"Space on an entry", {Qt::Key_Space}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Control<ListBox>(picker, QStringLiteral("ListaBox"))
            ->setItems({QStringLiteral("PESCHE"), QStringLiteral("MELE"), QStringLiteral("PERE")});
        const bool onEntry = c.picked == 2;
        QTimer::singleShot(0, &picker, [this, &c, onEntry] {
            // The focus comes from the keyboard, as Tab brings it.
            Control<ListBox>(picker, QStringLiteral("ListaBox"))->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (onEntry)
                Control<ListBox>(picker, QStringLiteral("ListaBox"))->setCurrentRow(2);
            for (Qt::Key key : c.keys)
                QTest::keyClick(Control<ListBox>(picker, QStringLiteral("ListaBox")), key);
            QCoreApplication::processEvents();
            if (picker.isVisible())
                picker.reject();
        });
        EXPECT_EQ(picker.exec(), QDialog::Accepted);
        EXPECT_EQ(Control<ListBox>(picker, QStringLiteral("ListaBox"))->currentRow(), c.picked);
    }
}

TEST_F(Picker, ReturnWithNoEntryPicksNothing)
{
    QTimer::singleShot(0, &picker, [this] {
        Control<ListBox>(picker, QStringLiteral("ListaBox"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Control<ListBox>(picker, QStringLiteral("ListaBox")), Qt::Key_Return);
        QTest::keyClick(Control<ListBox>(picker, QStringLiteral("ListaBox")), Qt::Key_Space);
        QCoreApplication::processEvents();
        EXPECT_TRUE(picker.isVisible());
        picker.reject();
    });
    EXPECT_EQ(picker.exec(), QDialog::Rejected);
    EXPECT_EQ(Control<ListBox>(picker, QStringLiteral("ListaBox"))->currentRow(), -1);
}

TEST_F(Picker, RowSetFromCodeOrClosingTheWindowPicksNothing)
{
    QTimer::singleShot(0, &picker, [this] {
        Control<ListBox>(picker, QStringLiteral("ListaBox"))->setCurrentRow(3);
        QCoreApplication::processEvents();
        EXPECT_TRUE(picker.isVisible());
        picker.close();
    });
    EXPECT_EQ(picker.exec(), QDialog::Rejected);
}

}  // namespace
