/*
 * Runs the program list as a dialog and checks which row changes close it. A click or an arrow key
 * accepts and leaves the picked row current, while a row set from code does not. Each action is
 * queued with a zero timer because exec() blocks until the dialog closes.
 */
#include "programs/TListaProgrammi.h"
#include "platform/ListBox.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Picker : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"PESCHE", "MELE", "PERE", "KIWI"})
            picker.ListaBox->addItem(QString::fromLatin1(name));
    }
    QPoint RowCentre(int row) const
    {
        return picker.ListaBox->rowRect(row).center();
    }
    TListaProgrammi picker;
};

TEST_F(Picker, ClickOnAnEntryClosesWithOkAndLeavesThePickedRow)
{
    QTimer::singleShot(0, &picker, [this] {
        QTest::mouseClick(picker.ListaBox->viewport(), Qt::LeftButton, {}, RowCentre(2));
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(picker.ListaBox->currentRow(), 2);
    EXPECT_EQ(picker.ListaBox->text(picker.ListaBox->currentRow()), QStringLiteral("PERE"));
}

TEST_F(Picker, ArrowKeyMoveClosesWithOk)
{
    picker.ListaBox->setCurrentRow(0);
    QTimer::singleShot(0, &picker, [this] { QTest::keyClick(picker.ListaBox, Qt::Key_Down); });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(picker.ListaBox->currentRow(), 1);
}

TEST_F(Picker, RowSetFromCodeOrClosingTheWindowPicksNothing)
{
    QTimer::singleShot(0, &picker, [this] {
        picker.ListaBox->setCurrentRow(3);
        // Handles events still waiting, so that a close posted by the row change would have
        // happened before the visibility check.
        QCoreApplication::processEvents();
        EXPECT_TRUE(picker.isVisible());
        picker.close();
    });
    EXPECT_EQ(picker.exec(), QDialog::Rejected);
}

}  // namespace
