#pragma once
// A fixture for the test procedures: the link opened on the simulator, whose procedures send frames
// only when a test emits them, with waits for the unit and for the records a getter hands out.
#include "OpenLinkTest.h"
#include "SimLink.h"
#include "platform/Clock.h"

#include <QString>
#include <QThread>
#include <functional>
#include <string>

class ProcedureLinkTest : public OpenLinkTest {
protected:
    void SetUp() override
    {
        OpenLinkTest::SetUp();
        procedures().SetRate(0);
    }
    ProcedureStreams& procedures() { return sim.Procedures(); }

    static bool WaitUntil(const std::function<bool()>& condition, int ms = 10000)
    {
        const double until = Clock::MonotonicSeconds() + ms / 1000.0;
        while (!condition()) {
            if (Clock::MonotonicSeconds() > until)
                return false;
            QThread::msleep(2);
        }
        return true;
    }
    // Waits until the unit runs the procedure (its start line answered).
    bool Running(char letter)
    {
        return WaitUntil([&] { return procedures().Running() == letter; });
    }
    // The next record a getter hands out.
    template <class Get>
    auto Next(Get get) -> decltype(get())
    {
        decltype(get()) record;
        WaitUntil([&] { return bool(record = get()); });
        return record;
    }
    // The bytes the unit received, once they have stopped coming for a while.
    std::string Settled() { return SettledBytes(sim); }
    QString Frame(char letter, const std::string& argument, int index)
    {
        return QString::fromStdString(procedures().Frame(letter, argument, index));
    }
};
