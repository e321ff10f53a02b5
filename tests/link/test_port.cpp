#include "PortMarker.h"
#include "SimLink.h"
#include "link/cPort.h"
#include "platform/Clock.h"

#include <QFile>

namespace {

class PortTest : public SimLinkTest {};

TEST_F(PortTest, DeviceNameAndMissingPorts)
{
    EXPECT_EQ(cPort(3, 19200).DeviceName(), QStringLiteral("COM3:"));

    ::setenv("ORVANE_COM7", "/nonexistent/tty", 1);
    cPort missing(7, 19200);
    EXPECT_FALSE(missing.Open());
    EXPECT_FALSE(missing.IsOpen());
    ::unsetenv("ORVANE_COM7");

    // Port 0 names no port ("non abilitata"): it never opens.
    cPort zero(0, 19200);
    EXPECT_FALSE(zero.Open());
}

TEST_F(PortTest, HeldPortFailsAndReopensAfterClose)
{
    cPort first(1, 19200);
    ASSERT_TRUE(first.Open());
    cPort second(1, 19200);
    EXPECT_FALSE(second.Open());
    first.Close();

    cPort third(1, 19200);
    EXPECT_TRUE(third.Open());
}

TEST_F(PortTest, WriteCutsAt600AndEmptyWritesNothing)
{
    cPort port(1, 19200);
    ASSERT_TRUE(port.Open());
    EXPECT_TRUE(port.Write(QByteArray()));
    EXPECT_TRUE(port.Write(QByteArray(601, 'x')));
    // Everything written before the marker reaches the simulator before it.
    EXPECT_EQ(SettledRaw(port, sim), std::string(600, 'x'));
}

TEST_F(PortTest, ReadTimeOuts)
{
    sim.SetSilent(true);
    cPort port(1, 19200);
    ASSERT_TRUE(port.Open());

    QByteArray text = "stale";
    double t0 = Clock::MonotonicSeconds();
    EXPECT_FALSE(port.Read(text, 600));
    const double silent = Clock::MonotonicSeconds() - t0;
    EXPECT_TRUE(text.isEmpty());
    EXPECT_GE(silent, 0.55);  // waits out 2 + 600 ms
    EXPECT_LT(silent, 3.0);

    // A burst of 10 bytes ends the read soon after its last byte, well before 602 ms.
    sim.SendRaw("0123456789");
    t0 = Clock::MonotonicSeconds();
    EXPECT_TRUE(port.Read(text, 600));
    EXPECT_LT(Clock::MonotonicSeconds() - t0, 0.4);
    EXPECT_EQ(text, QByteArray("0123456789"));

    // A read returns as soon as it has its count.
    sim.SendRaw("abcdef");
    EXPECT_TRUE(port.Read(text, 4));
    EXPECT_EQ(text, QByteArray("abcd"));
    EXPECT_TRUE(port.Read(text, 4));
    EXPECT_EQ(text, QByteArray("ef"));
}

TEST_F(PortTest, CarriageReturnsArriveUnchanged)
{
    cPort port(1, 19200);
    ASSERT_TRUE(port.Open());
    sim.SendRaw(std::string("4\r\n\r") + char(0xE8) + char(27));
    QByteArray text;
    ASSERT_TRUE(port.Read(text, 600));
    EXPECT_EQ(text, QByteArray("4\r\n\r\xE8\x1B"));
}

}  // namespace
