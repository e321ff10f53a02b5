// The ICMP echo on the real kernel: an answering host, documentation addresses that nobody answers
// (a router may say the host is unreachable, else the echo times out), a bad address and
// a socket the kernel refuses. Each socket kind runs where the kernel allows it; where it does not,
// the test says why it is skipped.
#include "IcmpSockets.h"
#include "platform/Ping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int requests = 0;
    QList<int> replies;
    int repliesWhenSendReturned = -1;
};

// Sends one echo and runs the event loop until its reply has come (the time-out ends every echo).
Outcome SendOne(Ping& ping)
{
    Outcome out;
    QObject listener;  // the connections end with this echo
    QObject::connect(&ping, &Ping::EchoRequest, &listener, [&out] { ++out.requests; });
    QObject::connect(&ping, &Ping::EchoReply, &listener, [&out](int status) { out.replies << status; });
    ping.Send();
    out.repliesWhenSendReturned = int(out.replies.size());
    QElapsedTimer waited;
    waited.start();
    // Far beyond the time-out; only a broken time-out gets here.
    while (out.replies.isEmpty() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return out;
}

const char* KindName(Ping::SocketKind kind)
{
    return kind == Ping::SocketKind::Raw ? "raw" : "datagram";
}

class PingKinds : public ::testing::TestWithParam<Ping::SocketKind> {};

TEST_P(PingKinds, TheLoopbackAnswersAndTestNetAddressesDoNot)
{
    const Ping::SocketKind kind = GetParam();
    if (const std::string why = IcmpRefused(kind); !why.empty())
        GTEST_SKIP() << why;
    Ping ping;
    ping.SetSocketKind(kind);
    const struct {
        const char* address;
        bool answers;
    } hosts[] = {{"127.0.0.1", true}, {"203.0.113.1", false}, {"127.0.0.1", true}, {"192.0.2.77", false}};
    for (const auto& host : hosts) {
        ping.SetTarget(QString::fromLatin1(host.address));
        const Outcome out = SendOne(ping);
        EXPECT_EQ(out.requests, 1) << host.address;
        // The reply never comes inside Send(): the caller is not held.
        EXPECT_EQ(out.repliesWhenSendReturned, 0) << host.address;
        ASSERT_EQ(out.replies.size(), 1) << host.address;
        if (host.answers)
            EXPECT_EQ(out.replies[0], Ping::Success) << host.address;
        else
            EXPECT_NE(out.replies[0], Ping::Success) << host.address;
        EXPECT_EQ(ping.OpenKind(), kind);
        EXPECT_FALSE(ping.Waiting());
    }
}

INSTANTIATE_TEST_SUITE_P(Sockets, PingKinds, ::testing::Values(Ping::SocketKind::Datagram, Ping::SocketKind::Raw),
                         [](const auto& info) { return std::string(KindName(info.param)); });

TEST(Ping, AnAddressThatIsNotDottedIPv4FailsWithoutAnEcho)
{
    Ping ping;
    for (const char* address : {"", "lettore", "192.168.1", "::1"}) {
        ping.SetTarget(QString::fromLatin1(address));
        const Outcome out = SendOne(ping);
        EXPECT_EQ(out.requests, 1) << address;
        EXPECT_EQ(out.repliesWhenSendReturned, 0) << address;
        EXPECT_EQ(out.replies, QList<int>{Ping::BadAddress}) << address;
    }
}

TEST(Ping, ARefusedSocketFailsEachEchoAndSaysWhy)
{
    if (IcmpRefused(Ping::SocketKind::Datagram).empty())
        GTEST_SKIP() << "ICMP datagram sockets are allowed here: no socket kind can be made to fail";
    Ping ping;
    ping.SetSocketKind(Ping::SocketKind::Datagram);
    ping.SetTarget(QStringLiteral("127.0.0.1"));
    for (int echo = 0; echo < 2; ++echo) {
        const Outcome out = SendOne(ping);
        EXPECT_EQ(out.requests, 1);
        EXPECT_EQ(out.replies, QList<int>{Ping::NoSocket});
        EXPECT_TRUE(ping.OpenError().contains(QLatin1String("datagram"))) << ping.OpenError().toStdString();
    }
}

TEST(Ping, AnyKindFallsBackToTheRawSocketWhenTheDatagramOneIsRefused)
{
    const bool datagram = IcmpRefused(Ping::SocketKind::Datagram).empty();
    if (!datagram && !IcmpRefused(Ping::SocketKind::Raw).empty())
        GTEST_SKIP() << IcmpRefused(Ping::SocketKind::Raw) << "; " << IcmpRefused(Ping::SocketKind::Datagram);
    Ping ping;
    ping.SetTarget(QStringLiteral("127.0.0.1"));
    const Outcome out = SendOne(ping);
    EXPECT_EQ(out.replies, QList<int>{Ping::Success});
    EXPECT_EQ(ping.OpenKind(), datagram ? Ping::SocketKind::Datagram : Ping::SocketKind::Raw);
    EXPECT_TRUE(ping.OpenError().isEmpty());
}

TEST(Ping, ASecondEchoGivesUpTheFirstWithoutItsReply)
{
    if (!IcmpRefused(Ping::SocketKind::Datagram).empty() && !IcmpRefused(Ping::SocketKind::Raw).empty())
        GTEST_SKIP() << IcmpRefused(Ping::SocketKind::Raw);
    Ping ping;
    ping.SetTarget(QStringLiteral("203.0.113.1"));
    int replies = 0;
    QObject::connect(&ping, &Ping::EchoReply, [&replies](int) { ++replies; });
    ping.Send();
    ping.SetTarget(QStringLiteral("127.0.0.1"));
    const Outcome out = SendOne(ping);
    EXPECT_EQ(out.replies, QList<int>{Ping::Success});
    EXPECT_EQ(replies, 1);
}

}  // namespace
