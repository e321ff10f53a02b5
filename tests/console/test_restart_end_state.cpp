// A restart while the unit still shows the end state of a lot already stored and zeroed: the
// start-up stores nothing, and the next lot of the unit is ended and stored as usual, also when it
// ends while the program is down.
#include "LotRoadFixture.h"

namespace {

class RestartInEndState : public LotRoadFixture {
protected:
    // The program stops, with Fine or killed (the files as the last step left them), and starts again.
    void Restart(bool clean)
    {
        if (clean)
            main->Item(QStringLiteral("Fine"))->trigger();
        NewConsole();
        Start();
    }
    QByteArray Lots() const { return File(QStringLiteral("bolle.dat")); }
    static long Total(const QByteArray& file, int n, int k)
    {
        return file.mid((n - 1) * kShort + 83 + 8 * (k - 1), 8).trimmed().toLong();
    }
    QByteArray RunStateLine(int i) const { return File(QStringLiteral("qz7.tmp")).split('\n').value(i - 1); }
};

TEST_F(RestartInEndState, TheStoredLotIsNotStoredAgainAndTheNextLotIs)
{
    const struct {
        const char* name;
        bool clean;
    } cases[] = {{"stopped with Fine", true}, {"killed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewConsole();
        QFile::remove(dir.File(QStringLiteral("bolle.dat")));
        PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
        LeaveRunState(0);  // a run state, so that the program starts without a box
        Start();
        Working(kProgram, {42, 5});
        EndOfLot();
        ASSERT_EQ(Lots().size(), kShort);
        ASSERT_EQ(sim.Totals()[0], 0);
        EXPECT_EQ(RunStateLine(22), "archiviata\r");

        // Started again while the unit still shows the end of that lot: nothing is stored or zeroed.
        Restart(c.clean);
        sim.ClearLog();
        for (int poll = 0; poll < 3; ++poll)
            NextPoll();
        EXPECT_EQ(Lots().size(), kShort);
        EXPECT_EQ(Count("v2"), 0u);
        EXPECT_EQ(Count("v1"), 0u);
        EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());

        // The unit works a new lot: the run state forgets the stored end state at once, so that
        // the new lot, ended while the program is down, is stored at the next start.
        sim.SetState(4);
        sim.AddTotals({7, 3});
        NextPoll();
        EXPECT_EQ(File(QStringLiteral("qz7.tmp")).count('\n'), 21);
        sim.SetState(5);
        Restart(false);
        for (int poll = 0; poll < 3 && Lots().size() < 2 * kShort; ++poll)
            NextPoll();
        const QByteArray lots = Lots();
        ASSERT_EQ(lots.size(), 2 * kShort);
        EXPECT_EQ(Total(lots, 1, 1), 42);
        EXPECT_EQ(Total(lots, 2, 1), 7);
        EXPECT_EQ(Total(lots, 2, 2), 3);
        EXPECT_EQ(sim.Totals()[0], 0);
    }
}

}  // namespace
