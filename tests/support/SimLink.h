#pragma once
// A fixture: the control-unit simulator on a pseudo-terminal that COM 1 points at,
// and the message boxes recorded.
#include "RecordingMessages.h"
#include "tools/unitsim/UnitSim.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// The bytes the simulator has received once they have stopped coming for a while: for a check of
// what the program wrote where no marker can be sent (a test procedure owns the port).
inline std::string SettledBytes(const UnitSim& sim)
{
    using namespace std::chrono;
    const auto start = steady_clock::now();
    std::string last = sim.Raw();
    auto quietSince = start;
    while (steady_clock::now() - quietSince < milliseconds(100) && steady_clock::now() - start < seconds(10)) {
        std::this_thread::sleep_for(milliseconds(5));
        std::string now = sim.Raw();
        if (now != last) {
            last = std::move(now);
            quietSince = steady_clock::now();
        }
    }
    return last;
}

class SimLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start());
        ::setenv("ORVANE_COM1", sim.SlavePath().c_str(), 1);
    }
    void TearDown() override
    {
        sim.Stop();
        ::unsetenv("ORVANE_COM1");
    }

    UnitSim sim;
    RecordingMessages messages;
};
