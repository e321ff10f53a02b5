#include "platform/SerialPort.h"

#include <cstdlib>
#include <gtest/gtest.h>

TEST(SerialPort, ComNumberToDevicePath)
{
    ::unsetenv("ORVANE_COM4");
    EXPECT_EQ(SerialPort::PathForCom(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(SerialPort::PathForCom(4), QStringLiteral("/dev/ttyS3"));
    ::setenv("ORVANE_COM4", "/tmp/pty-for-com4", 1);
    EXPECT_EQ(SerialPort::PathForCom(4), QStringLiteral("/tmp/pty-for-com4"));
    ::unsetenv("ORVANE_COM4");
}

TEST(SerialPort, RefusesWhatIsNotATerminal)
{
    SerialPort port;
    // Unlike the missing path below, /dev/null can be opened, so the refusal has to come from its
    // not being a terminal.
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/null"), 19200));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Open(QStringLiteral("/nonexistent"), 19200));
    EXPECT_EQ(port.Write("x", 1), -1);
    char b;
    EXPECT_EQ(port.Read(&b, 1), -1);
}
