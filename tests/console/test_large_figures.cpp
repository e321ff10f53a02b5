// Figures of nine digits from the unit's counters with a weight multiplier, at the end of a lot
// kept in bolle.dat, whose weight fields hold 8 characters: a figure that fits is stored whole, one
// that does not is refused, and the unit keeps the lot; nothing is cut.
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"

namespace {

class LargeFiguresInTheLotFile : public LotRoadFixture {};

TEST_F(LargeFiguresInTheLotFile, AFigureIsStoredWholeOrTheLotStaysInTheUnit)
{
    const struct {
        bool inGrams;
        long counter;       // grade 1's counter, times 10
        const char* field;  // grade 1's field in bolle.dat; nullptr: refused
    } cases[] = {
        {true, 9999999, "99999990"},
        {false, 9999999, "99999990"},
        {true, 12345678, nullptr},
        {false, 12345678, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.counter) + (c.inGrams ? " g" : " kg"));
        NewConsole();
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        PrepareFolder("[custom]\r\nxmoltiply=10\r\n");
        LeaveRunState(0);
        Start();
        TMainTestAccess::State(*main).Machine.TotalsInGrams = c.inGrams ? 1 : 0;
        Working(kProgram, {});
        sim.AddTotals({c.counter});
        messages.Clear();
        EndOfLot();
        const QByteArray lots = File(QStringLiteral("bolle.dat"));
        if (c.field) {
            ASSERT_EQ(lots.size(), kShort);
            EXPECT_EQ(lots.mid(83, 8), QByteArray(c.field));
            EXPECT_EQ(sim.Totals()[0], 0);
            EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
        } else {
            EXPECT_EQ(lots.size(), 0);
            EXPECT_EQ(sim.Totals()[0], c.counter);  // not zeroed: the lot can be ended again
            EXPECT_TRUE(Told(QStringLiteral("Il peso di calibro 1 (123456780 g) non entra negli 8 caratteri del suo "
                                            "campo in bolle.dat: la bolla 1 non è stata archiviata.")));
            EXPECT_TRUE(Told(QStringLiteral("La bolla non è stata archiviata e i totali della centralina non sono "
                                            "stati azzerati.")));
        }
    }
}

}  // namespace
