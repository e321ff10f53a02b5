#include "platform/ListBox.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(ListBox, RowsAddedAndReplacedAndTheCurrentRow)
{
    ListBox box;
    box.resize(300, 200);
    box.show();
    box.addItems({QStringLiteral("uno"), QStringLiteral("due")});
    box.addItem(QStringLiteral("tre"));
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.text(2), QStringLiteral("tre"));
    EXPECT_EQ(box.text(3), QString());
    EXPECT_EQ(box.text(-1), QString());
    EXPECT_EQ(box.currentRow(), -1);

    // Rows added later keep the current row where it is.
    box.setCurrentRow(1);
    box.addItems({QStringLiteral("quattro")});
    EXPECT_EQ(box.currentRow(), 1);
    EXPECT_EQ(box.selectionModel()->selectedIndexes().size(), 1);

    // A row outside the list leaves none current and none selected.
    for (int row : {-1, 4, 100}) {
        box.setCurrentRow(1);
        box.setCurrentRow(row);
        EXPECT_EQ(box.currentRow(), -1) << row;
        EXPECT_TRUE(box.selectionModel()->selectedIndexes().isEmpty()) << row;
    }

    // A new list drops the current row: no row of the old list can be picked from it.
    box.setCurrentRow(3);
    box.setItems({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentRow(), -1);
    box.setCurrentRow(0);
    box.clear();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.currentRow(), -1);
}

TEST(ListBox, AClickNamesItsRowAndMakesItCurrent)
{
    ListBox box;
    box.resize(300, 200);
    box.setItems({QStringLiteral("uno"), QStringLiteral("due"), QStringLiteral("tre")});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QSignalSpy clicked(&box, &ListBox::rowClicked);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.rowRect(2).center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(box.currentRow(), 2);
    // Below the last row there is no row to name.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(10, box.viewport()->height() - 2));
    EXPECT_EQ(clicked.size(), 1);
}
