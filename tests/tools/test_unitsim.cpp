/*
 * Drives the simulator through a real link and compares the decoded replies with the values set on
 * the simulator. One test checks the fields of the status reply, the other follows a timed script
 * through its states and its growing totals.
 */
#include "SimLink.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"

namespace {

class UnitSimTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        // Must come first: it starts the simulator and sets the ORVANE_COM1 path before the link
        // opens its port.
        SimLinkTest::SetUp();
        link = std::make_unique<cQZ98>(1, 19200);
        ASSERT_TRUE(link->Open());
    }
    std::unique_ptr<cQZ98> link;
};

TEST_F(UnitSimTest, StatusReplyFollowsTheMachine)
{
    UnitSim::Machine m;
    m.state = 4;
    m.program = 7;
    m.speed = 95;
    m.cup = 321;
    m.badCups = 12;
    sim.SetMachine(m);
    ASSERT_TRUE(link->ReadState(cQZ98::kShortReply));
    EXPECT_EQ(link->StateReply().State, QStringLiteral("4"));
    EXPECT_EQ(link->StateReply().Program, QStringLiteral("07"));
    EXPECT_EQ(link->StateReply().Speed, QStringLiteral("095"));
    EXPECT_EQ(link->StateReply().Cup, QStringLiteral("321"));
    EXPECT_EQ(link->StateReply().BadCups, QStringLiteral("0012"));
    EXPECT_TRUE(link->StateReply().Fc[0].isEmpty());

    sim.SetFc({1, 22, 333, 4, 5});
    ASSERT_TRUE(link->ReadState(cQZ98::kShortReply));
    EXPECT_EQ(link->StateReply().Fc, (std::array<QString, 5>{"001", "022", "333", "004", "005"}));
}

TEST_F(UnitSimTest, ScriptedLotRunsThroughItsStatesWithGrowingTotals)
{
    std::array<long, 15> grow{};
    grow[0] = 10;
    grow[14] = 1;
    sim.RunScript({{1, 300, {}}, {4, 600, grow}, {5, 60000, {}}});
    std::vector<QString> seen;
    const double until = Clock::MonotonicSeconds() + 10;
    while (Clock::MonotonicSeconds() < until && (seen.empty() || seen.back() != QStringLiteral("5"))) {
        // A state is stored only when it changes, so the polling rate does not affect the list.
        if (link->ReadState(cQZ98::kShortReply) && (seen.empty() || seen.back() != link->StateReply().State))
            seen.push_back(link->StateReply().State);
    }
    EXPECT_EQ(seen, (std::vector<QString>{"1", "4", "5"}));
    ASSERT_TRUE(link->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2")));
    const long first = link->TotalsReply().Totali[1].toLong();
    // The second step has six ticks of 100 ms at 10 each, which add 60; the check asks for only
    // 40.
    EXPECT_GE(first, 40);
    // Both grades grow in the same locked update, so the ratio of 10 to 1 holds at every reading.
    EXPECT_EQ(first, 10 * link->TotalsReply().Totali[15].toLong());
    EXPECT_EQ(link->TotalsReply().Totali[2], QStringLiteral("00000000"));
    sim.StopScript();
}

}  // namespace
