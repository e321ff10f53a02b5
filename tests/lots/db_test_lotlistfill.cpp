// The lot list read from the table bolle in slices: complete and in order over many slices, the
// rows picked while it fills, fills that replace each other, a table that closes half way, and the
// narrow read giving the values the table cursor gives.
#include "BolleListFixture.h"
#include "lots/LotListFill.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

constexpr int kSlice = LotListFill::SliceRows;
// Lots 3, 6, 9, ...: three slices when each slice doubles the one before (two when none grows), with
// numbers that are not row counts.
constexpr int kLots = 3 * kSlice + 7;

class LotListFillTable : public BolleListFixture {
protected:
    void InsertRows() override
    {
        // Stored in descending order: the list follows the lot numbers, not the order of storing.
        Sql(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, data_bolla, cod_program, cod_prod, note) "
                           "SELECT 3 * seq, CONCAT('L', seq), ADDTIME('2026-03-05 00:00:00', SEC_TO_TIME(seq)), "
                           "IF(seq % 2, '05', ' 7'), CONCAT('P', seq % 3), IF(seq % 5, CONCAT('n', seq), NULL) "
                           "FROM seq_%1_to_1")
                .arg(kLots));
    }
    LotListFill& Fill() { return LotListFill::Of(list); }
    void Start(const std::optional<LotListFilter>& filter = std::nullopt)
    {
        Fill().Start([this] { return lots.get(); }, programs, lotList, count, filter);
    }
    // Turns of the event loop until the fill is done (or clearly stuck).
    void RunToEnd()
    {
        for (int turn = 0; turn < 10000 && Fill().Running(); ++turn)
            QCoreApplication::processEvents();
        ASSERT_FALSE(Fill().Running());
    }
    // The row lot 3 * k shows in the whole list.
    static QString WholeRow(int k)
    {
        const int n = 3 * k;
        const QString date = QStringLiteral("05/03/2026 %1:%2:%3")
                                 .arg(k / 3600, 2, 10, QLatin1Char('0'))
                                 .arg(k / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(k % 60, 2, 10, QLatin1Char('0'));
        const QString program = k % 2 ? QStringLiteral("(05) PERE") : QStringLiteral("( 7) MELE");
        const QString producer = QStringLiteral("P%1").arg(k % 3);
        return QStringLiteral("<%1> %2 %3 (L%4) (%5) %5 [%6]")
            .arg(n, 4)
            .arg(date, program)
            .arg(k)
            .arg(producer, k % 5 ? QStringLiteral("n%1").arg(k) : QString());
    }
};

TEST_F(LotListFillTable, ListFilledInSlicesIsCompleteAndInOrder)
{
    count.setText(QStringLiteral("old"));
    Start();
    // The first slice is there at once, the others come on later turns.
    EXPECT_TRUE(Fill().Running());
    EXPECT_EQ(list.count(), kSlice);
    EXPECT_EQ(lotList.LotCount, kSlice);
    EXPECT_EQ(S(count.text()), "old");
    RunToEnd();
    ASSERT_EQ(list.count(), kLots);
    EXPECT_EQ(lotList.LotCount, kLots);
    EXPECT_EQ(S(count.text()), std::to_string(kLots));
    for (int r = 0; r < kLots; ++r) {
        ASSERT_EQ(S(list.text(r)), S(WholeRow(r + 1))) << r;
        ASSERT_EQ(S(lotList.LotNumbers[r + 1]), std::to_string(3 * (r + 1))) << r;
        ASSERT_EQ(S(lotList.LotLines[r + 1]), S(WholeRow(r + 1))) << r;
    }
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);

    // The call that reads the whole list at once gives the same list.
    ListBox whole;
    TLotList wholeLots;
    FillLotListFromTable(*lots, programs, wholeLots, whole, count);
    ASSERT_EQ(whole.count(), kLots);
    for (int r = 0; r < kLots; r += kSlice / 2)
        EXPECT_EQ(S(whole.text(r)), S(WholeRow(r + 1))) << r;
    EXPECT_EQ(S(whole.text(kLots - 1)), S(WholeRow(kLots)));
}

TEST_F(LotListFillTable, FilteredListInSlicesKeepsEveryMatchAcrossTheSlices)
{
    const QDateTime from(QDate(2026, 3, 5), QTime(0, 0, 10));
    const QDateTime to(QDate(2026, 3, 6), QTime(0, 0));
    Start(LotListFilter{QStringLiteral("P1"), QStringLiteral("7"), from, to});
    RunToEnd();
    // Producer P1 is k % 3 == 1, program 7 is k even, and the date leaves out k <= 10.
    QStringList expected;
    for (int k = 11; k <= kLots; ++k)
        if (k % 3 == 1 && k % 2 == 0)
            expected << QString::number(3 * k);
    ASSERT_EQ(lotList.LotCount, expected.size());
    EXPECT_EQ(lotList.LotNumbers.mid(1, lotList.LotCount), expected);
    ASSERT_EQ(list.count(), expected.size());
    EXPECT_EQ(S(list.text(0)), S(WholeRow(16).mid(1).replace(QStringLiteral("> "), QStringLiteral(" "))));
    EXPECT_EQ(S(count.text()), S(QString::number(expected.size()).rightJustified(4)));
    // The lines of every row read, listed or not.
    EXPECT_TRUE(lotList.LotLines[kLots].startsWith(QString::number(3 * kLots) + QLatin1Char(' ')));
}

TEST_F(LotListFillTable, RowPickedWhileTheListFillsStaysPicked)
{
    Start();
    ASSERT_TRUE(Fill().Running());
    list.setCurrentRow(kSlice - 1);
    RunToEnd();
    ASSERT_EQ(list.count(), kLots);
    EXPECT_EQ(list.currentRow(), kSlice - 1);
    // The lot behind the picked row is the one the row shows.
    EXPECT_EQ(S(lotList.LotNumbers[list.currentRow() + 1]), std::to_string(3 * kSlice));
    EXPECT_TRUE(list.text(list.currentRow()).startsWith(QStringLiteral("<%1> ").arg(3 * kSlice)));
}

TEST_F(LotListFillTable, NewFillReplacesTheOneRunning)
{
    // A filtered fill over a whole one still running: nothing of the first comes in afterwards.
    Start();
    ASSERT_TRUE(Fill().Running());
    Start(LotListFilter{QStringLiteral("P0"), QString(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)),
                        QDateTime(QDate(2030, 1, 1), QTime(0, 0))});
    RunToEnd();
    const int matching = kLots / 3;
    EXPECT_EQ(list.count(), matching);
    EXPECT_EQ(lotList.LotCount, matching);
    for (int r = 0; r < list.count(); ++r)
        ASSERT_TRUE(list.text(r).contains(QStringLiteral("(P0) P0"))) << r;

    // The whole list read at once over a running fill: the running one stops.
    Start();
    ASSERT_TRUE(Fill().Running());
    FillLotListFromTable(*lots, programs, lotList, list, count);
    EXPECT_FALSE(Fill().Running());
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(list.count(), kLots);
    EXPECT_EQ(lotList.LotCount, kLots);

    // A fill into the same lot list on another list box stops it too.
    Start();
    ListBox other;
    LotListFill::Of(other).Start([this] { return lots.get(); }, programs, lotList, count, std::nullopt);
    EXPECT_FALSE(Fill().Running());
    for (int turn = 0; turn < 10000 && LotListFill::Of(other).Running(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(list.count(), kSlice);
    EXPECT_EQ(other.count(), kLots);
    EXPECT_EQ(lotList.LotCount, kLots);
}

TEST_F(LotListFillTable, TableClosedWhileTheListFillsEndsTheFillWithAnErrorBox)
{
    Start();
    ASSERT_TRUE(Fill().Running());
    lots->Close();
    RunToEnd();
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Archivio non disponibile: il database MySQL non è collegato.")});
    // What was read stays, and stays pickable.
    EXPECT_EQ(list.count(), kSlice);
    EXPECT_EQ(lotList.LotCount, kSlice);

    // The table gone altogether.
    messages.Clear();
    ASSERT_TRUE(lots->Open());
    Start();
    lots.reset();
    RunToEnd();
    EXPECT_EQ(messages.Count(MessageKind::Error), 1);
}

}  // namespace
