#pragma once
// A fixture: the simulator on COM 1 and the link opened on it at 19200 baud.
#include "SimLink.h"
#include "link/cQZ98.h"

#include <memory>

class OpenLinkTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        link = std::make_unique<cQZ98>(1, 19200);
        ASSERT_TRUE(link->Open());
    }
    void TearDown() override
    {
        link.reset();
        SimLinkTest::TearDown();
    }

    std::unique_ptr<cQZ98> link;
};
