#pragma once
// A fixture: the control-unit simulator on a pseudo-terminal that COM 1 points at,
// and the message boxes recorded.
#include "platform/RecordingMessages.h"
#include "tools/unitsim/UnitSim.h"

#include <gtest/gtest.h>
#include <cstdlib>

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
