#pragma once
// A fixture: the console started against the simulator, its first poll answered, the procedure
// streams on demand only, and the wire log and boxes cleared; the modal seam restored after.
#include "ConsoleFixture.h"
#include "platform/ModalForm.h"

class UnitOnFixture : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        sim.Procedures().SetRate(0);
        Start();
        NextPoll();
        ASSERT_TRUE(main->Link().ControlUnitOn);
        sim.ClearLog();
        messages.Clear();
    }
    void TearDown() override
    {
        SetModalHandler({});
        ConsoleFixture::TearDown();
    }
};
