// The serial device vanishing in the middle of a command: the unit has taken the command line and
// the terminal is closed before its answer. The command ends, with the link's own messages, and
// once the device is back the link reopens it and the same command goes through.
#include "AdvancedClock.h"
#include "LostPortTest.h"
#include "cQZ98TestAccess.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// The device can be made to vanish while the program waits for an answer.
class DeviceGone : public LostPortTest {
protected:
    void TearDown() override
    {
        sim.SetLineHandler({});
        if (unplugger.joinable())
            unplugger.join();
        LostPortTest::TearDown();
    }
    // The next line that starts with prefix is taken and left unanswered, and the device goes away:
    // the terminal is closed from another thread while the program waits for the answer.
    void VanishOn(const std::string& prefix)
    {
        gone = false;
        sim.SetLineHandler([this, prefix](const std::string& line) -> std::optional<std::string> {
            if (line.rfind(prefix, 0) != 0 || taken.exchange(true))
                return std::nullopt;
            unplugger = std::thread([this] {
                sim.SetLineHandler({});
                Unplug();
                gone = true;
            });
            return std::string();
        });
    }

    std::thread unplugger;
    std::atomic<bool> taken{false};
    std::atomic<bool> gone{false};
};

TEST_F(DeviceGone, CommandCutByTheDeviceVanishingEndsAndWorksOnceTheDeviceIsBack)
{
    const struct {
        const char* name;
        const char* line;  // the line the unit takes before the device goes
        std::function<bool(cQZ98&)> run;
        const char* told;  // the error box, nullptr for a command that only beeps or fails silently
    } cases[] = {
        {"status poll", "A", [](cQZ98& l) { return l.ReadState(500); }, nullptr},
        {"final totals", "v2", [](cQZ98& l) { return l.RequestTotals2(8000, QStringLiteral("2")); },
         "Il comando V non ha ricevuto una risposta corretta"},
        {"totals", "V2", [](cQZ98& l) { return l.RequestTotals(5000, QStringLiteral("2")); },
         "Il comando V non ha ricevuto una risposta corretta"},
        {"board type", ">1", [](cQZ98& l) { return l.ReadType(500); },
         "Il comando di type non ha ricevuto una risposta corretta"},
        {"version", ">0", [](cQZ98& l) { return l.ReadVersion(500); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedClock clock;
        link = std::make_unique<cQZ98>(1, 19200);
        ASSERT_TRUE(link->Open());
        ASSERT_TRUE(link->ReadState(500));
        messages.Clear();
        taken = false;
        VanishOn(c.line);

        EXPECT_FALSE(c.run(*link));
        ASSERT_TRUE(taken.load()) << "the unit took the line";
        unplugger.join();
        ASSERT_TRUE(gone.load());
        // The link's own text for that command, once, with its beep.
        const std::vector<QString> told = c.told ? std::vector<QString>{QString::fromUtf8(c.told)}
                                                 : std::vector<QString>{};
        EXPECT_EQ(messages.Texts(MessageKind::Error), told);
        EXPECT_GE(messages.Count(MessageKind::Beep), int(told.size()));
        EXPECT_FALSE(link->ReadState(500));
        EXPECT_FALSE(cQZ98TestAccess::Port(*link).IsUsable());

        // The device comes back under the same name: reopened on the next try, the command works.
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(Plug());
        clock.Skip(1.0);
        EXPECT_TRUE(link->ReopenLostPort());
        messages.Clear();
        EXPECT_TRUE(c.run(*link));
        EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
        link.reset();
    }
}

}  // namespace
