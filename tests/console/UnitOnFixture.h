#pragma once
// A fixture: the console started against the simulator, its first poll answered, the procedure
// streams on demand only, and the wire log and boxes cleared; the modal seam restored after.
#include "ConsoleFixture.h"
#include "TMainTestAccess.h"
#include "platform/ModalForm.h"

#include <QThread>
#include <functional>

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
    // Ticks the loop until the condition holds (at most a thousand ticks).
    bool TickUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 1000; ++i) {
            if (condition())
                return true;
            TMainTestAccess::Timer1Timer(*main);
            QThread::msleep(2);
        }
        return condition();
    }
    // Waits until the simulated unit runs the procedure of that letter.
    bool UnitRuns(char letter)
    {
        for (int i = 0; i < 2000 && sim.Procedures().Running() != letter; ++i)
            QThread::msleep(2);
        return sim.Procedures().Running() == letter;
    }
};
