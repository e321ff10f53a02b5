// Settings the unit cannot take, read from the operator file: they reach the unit held to their
// fields, never as a minus sign inside a fixed-width command.
#include "ConsoleFixture.h"

namespace {

TEST_F(ConsoleFixture, NegativeEncoderSettingsReachTheUnitHeldToTheirFields)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"),
                          "[encoder]\r\ndelay tara=-5\r\ndistanza fc=40\r\npoint gest=7\r\ndurata magneti=-5\r\n"));
    sim.SetType("13");
    Start();
    EXPECT_EQ(main->Settings().TareDelay, -5);  // read by its own rule ...
    EXPECT_EQ(main->Settings().MagnetDuration, -5);
    NextPoll();
    sim.WaitForLines(6, 2000);
    // ... and sent as the unit can take it.
    EXPECT_EQ(sim.TareDelayFields(), "00004007");
    const std::string config = sim.ConfigString();
    EXPECT_EQ(config.size(), 122u);
    EXPECT_EQ(config.substr(119), "L00");
    for (const std::string& line : sim.Lines())
        EXPECT_EQ(line.find('-', 1), std::string::npos) << line;

    // The same with a distance below zero.
    EditSettings(*main, [&](TMainSettings& s) { s.FcDistance = -40; });
    sim.ClearLog();
    NextPoll();
    sim.WaitForLines(2, 2000);
    EXPECT_EQ(sim.TareDelayFields(), "00000007");
}

}  // namespace
