// Waits for the unit's bytes end as soon as the serial device is gone, not at their deadline: the
// tare table's transfer and drain and the cup count would otherwise hold the window for a minute.
#include "LostPortTest.h"
#include "cQZ98TestAccess.h"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The longest wait a caller can ask for, about a minute.
constexpr quint16 kLongest = 65535;

// An open link on the simulator's terminal, which can vanish.
class GoneWaits : public LostPortTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LostPortTest::SetUp());
        link = std::make_unique<cQZ98>(1, 19200);
        ASSERT_TRUE(link->Open());
        ASSERT_TRUE(link->ReadState(500));
    }
    void TearDown() override
    {
        sim.SetLineHandler({});
        {
            const std::lock_guard lock(unpluggerMutex);
            if (unplugger.joinable())
                unplugger.join();
        }
        LostPortTest::TearDown();
    }
    // Runs the wait on another thread; true when it has ended well before its deadline. A wait that
    // runs to its deadline is still waited for, so that nothing outlives the test.
    static bool EndsSoon(const std::function<void()>& wait)
    {
        std::future<void> done = std::async(std::launch::async, wait);
        return done.wait_for(20s) == std::future_status::ready;
    }

    std::mutex unpluggerMutex;
    std::thread unplugger;
};

TEST_F(GoneWaits, ReadsOfAVanishedDeviceEndAtOnce)
{
    Unplug();
    QString reply = QStringLiteral("stale");
    EXPECT_TRUE(EndsSoon([&] { link->ReadReply(kLongest, reply); }));
    EXPECT_TRUE(reply.isEmpty());

    QString line = QStringLiteral("stale");
    EXPECT_TRUE(EndsSoon([&] { line = link->ReadCupCountLine(kLongest); }));
    EXPECT_TRUE(line.isEmpty());
    EXPECT_FALSE(cQZ98TestAccess::Port(*link).IsUsable());
}

TEST_F(GoneWaits, CupCountStartCutByTheDeviceVanishingFailsWithItsText)
{
    // The unit takes the "y" line and the device goes before its CR.
    sim.SetLineHandler([this](const std::string& line) -> std::optional<std::string> {
        const std::lock_guard lock(unpluggerMutex);
        if (line.rfind("y", 0) != 0 || unplugger.joinable())
            return std::nullopt;
        unplugger = std::thread([this] {
            sim.SetLineHandler({});
            Unplug();
        });
        return std::string();
    });
    bool started = true;
    EXPECT_TRUE(EndsSoon([&] { started = link->StartCupCount(100, kLongest); }));
    EXPECT_FALSE(started);
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il comando y non ha ricevuto una risposta corretta")});
}

}  // namespace
