// A port that is absent, or whose device goes away and comes back (an adapter unplugged and
// plugged in again): commands fail with their texts, reads do not spin, the link reopens the port.
#include "AdvancedClock.h"
#include "LostPortTest.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "cQZ98TestAccess.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "tools/unitsim/UnitSim.h"

#include <QFile>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

namespace {

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

struct CommandCase {
    const char* name;
    std::function<bool(cQZ98&)> run;
    const char* text;  // the error box, or nullptr for a command that fails silently
};

const CommandCase kCommands[] = {
    {"SendSimple C",
     [](cQZ98& l) {
         l.SendSimple(QStringLiteral("C"), QStringLiteral("41510000"));
         return false;
     },
     "Il comando C non è andato a buon fine"},
    {"SetTareDelay", [](cQZ98& l) { return l.SetTareDelay(0, 5, 40, 7); },
     "Il comando di Set Delay Tara non è stato trasmesso correttamente"},
    {"SetMagnetType", [](cQZ98& l) { return l.SetMagnetType(0, 1); },
     "Il comando di Set Tipo Magneti non è stato trasmesso correttamente"},
    {"SetRotation", [](cQZ98& l) { return l.SetRotation(500, 1); },
     "Il comando di Set rotazione non è stato trasmesso correttamente"},
    {"RequestTotals", [](cQZ98& l) { return l.RequestTotals(5000, QStringLiteral("2")); },
     "Il comando V non è stato trasmesso correttamente"},
    {"RequestTotals2", [](cQZ98& l) { return l.RequestTotals2(8000, QStringLiteral("2")); },
     "Il comando v non è stato trasmesso correttamente"},
    {"SetTotalsCounter", [](cQZ98& l) { return l.SetTotalsCounter(0, QStringLiteral("8C0100001234")); },
     "Il comando V non è stato trasmesso correttamente"},
    {"SendKappaValues", [](cQZ98& l) { return l.SendKappaValues(1000, QStringLiteral("100010001000100010001000")); },
     "Il comando ( non è stato trasmesso correttamente"},
    {"ReadType", [](cQZ98& l) { return l.ReadType(500); }, "Il comando di type non ha ricevuto una risposta corretta"},
    {"ReadRotation", [](cQZ98& l) { return l.ReadRotation(500); },
     "Il comando di rotazione non ha ricevuto una risposta corretta"},
    {"ReadState", [](cQZ98& l) { return l.ReadState(500); }, nullptr},
    {"ReadVersion", [](cQZ98& l) { return l.ReadVersion(500); }, nullptr},
    {"SendCommand A", [](cQZ98& l) { return l.SendCommand(QStringLiteral("A\r"), 0); }, nullptr},
};

void ExpectEveryCommandFails(cQZ98& link, RecordingMessages& messages, const char* where)
{
    for (const CommandCase& c : kCommands) {
        messages.Clear();
        EXPECT_FALSE(c.run(link)) << where << ": " << c.name;
        if (c.text) {
            EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{QString::fromUtf8(c.text)})
                << where << ": " << c.name;
            EXPECT_EQ(messages.Count(MessageKind::Beep), 1) << where << ": " << c.name;
        } else {
            EXPECT_TRUE(messages.Entries().empty()) << where << ": " << c.name;
        }
    }
}

TEST_F(LostPortTest, CommandsThatCannotBeWrittenFailWithTheirTexts)
{
    // A port that never opened.
    ::setenv("ORVANE_COM2", QFile::encodeName(dir.File(QStringLiteral("absent"))).constData(), 1);
    cQZ98 absent(2, 19200);
    EXPECT_FALSE(absent.Open());
    ExpectEveryCommandFails(absent, messages, "absent port");
    ::unsetenv("ORVANE_COM2");

    // A device that went away while open.
    link = std::make_unique<cQZ98>(1, 19200);
    ASSERT_TRUE(link->Open());
    ASSERT_TRUE(link->ReadState(500));
    Unplug();
    ExpectEveryCommandFails(*link, messages, "unplugged device");
    EXPECT_FALSE(cQZ98TestAccess::Port(*link).IsUsable());
    EXPECT_TRUE(link->LastStatusReply().isEmpty());
}

TEST_F(LostPortTest, ReadsOnAClosedOrVanishedDeviceDoNotSpin)
{
    link = std::make_unique<cQZ98>(1, 19200);
    ASSERT_TRUE(link->Open());
    Unplug();
    cPort closed(3, 19200);  // never opened

    // A caller that reads until its deadline, as the reply collection does: each read waits out its
    // 2 + 50 ms, so a fifth of a second holds a handful of reads, not thousands.
    for (cPort* port : {&cQZ98TestAccess::Port(*link), &closed}) {
        QByteArray text = "stale";
        int reads = 0;
        const double until = Clock::MonotonicSeconds() + 0.2;
        while (Clock::MonotonicSeconds() < until) {
            EXPECT_FALSE(port->Read(text, 50));
            ++reads;
        }
        EXPECT_TRUE(text.isEmpty());
        EXPECT_LE(reads, 5) << (port == &closed ? "closed" : "vanished");
    }

    // Status polls of the lost port end at their first character and cost next to nothing.
    const double cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(link->ReadState(500));
    EXPECT_LT(ThreadCpuSeconds() - cpu0, 0.2);
}

TEST_F(LostPortTest, TheDeviceComingBackIsReopenedAtMostOnceASecond)
{
    AdvancedClock clock;
    link = std::make_unique<cQZ98>(1, 19200);
    ASSERT_TRUE(link->Open());
    EXPECT_FALSE(link->ReopenLostPort());  // a usable port is left alone
    ASSERT_TRUE(link->ReadState(500));

    Unplug();
    EXPECT_FALSE(link->ReadState(500));
    EXPECT_FALSE(cQZ98TestAccess::Port(*link).IsUsable());
    clock.Skip(1.0);
    EXPECT_FALSE(link->ReopenLostPort());  // tried: nothing at the path
    EXPECT_FALSE(cQZ98TestAccess::Port(*link).IsOpen());

    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(Plug());
    EXPECT_FALSE(link->ReopenLostPort());  // not a second since the last try
    EXPECT_FALSE(cQZ98TestAccess::Port(*link).IsOpen());
    clock.Skip(1.0);
    EXPECT_TRUE(link->ReopenLostPort());
    EXPECT_TRUE(cQZ98TestAccess::Port(*link).IsUsable());
    sim.ClearLog();
    EXPECT_TRUE(link->ReadState(500));
    EXPECT_EQ(sim.Lines(), std::vector<std::string>{"A"});
    clock.Skip(5.0);
    EXPECT_FALSE(link->ReopenLostPort());
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(LostPortTest, PortZeroNeverOpens)
{
    AdvancedClock clock;
    ::setenv("ORVANE_COM0", sim.SlavePath().c_str(), 1);
    EXPECT_EQ(SerialPort::PathForCom(0), QString());
    EXPECT_FALSE(cPort(0, 19200).Open());
    cQZ98 none(0, 19200);
    EXPECT_FALSE(none.Open());
    clock.Skip(10.0);
    EXPECT_FALSE(none.ReopenLostPort());
    EXPECT_FALSE(cQZ98TestAccess::Port(none).IsOpen());
    EXPECT_FALSE(none.ReadState(500));
    ::unsetenv("ORVANE_COM0");
    // The terminal was never taken: COM 1 still opens it.
    cPort one(1, 19200);
    EXPECT_TRUE(one.Open());
    EXPECT_TRUE(sim.Raw().empty());
}

}  // namespace
