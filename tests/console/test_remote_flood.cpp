// The program itself, run with few open files allowed, under floods of connections and resets on
// its remote-control port: it goes on polling the unit, stores the lot the unit ends, keeps its
// log small and lets a client log in once the flood is over.
#include "AppRunFixture.h"
#include "RemoteFixture.h"

#include <QDir>
#include <QTcpServer>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Open files the program may have: a few dozen above what it opens itself.
constexpr rlim_t kOpenFiles = 96;
constexpr int kFlood = 300;

class RemoteFlood : public AppRunFixture {
protected:
    void TearDown() override
    {
        CloseAll(false);
        AppRunFixture::TearDown();
    }
    // A connection to the port, not waited for.
    void Open(quint16 port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ASSERT_TRUE(rc == 0 || errno == EINPROGRESS);
        flood_.push_back(fd);
    }
    // A line on every connection that has been established.
    void SayOnAll(const QByteArray& line)
    {
        for (const int fd : flood_)
            [[maybe_unused]] const ssize_t n = ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
    }
    // Every connection closed, with a reset or in order.
    void CloseAll(bool reset)
    {
        for (const int fd : flood_) {
            if (reset) {
                const linger hard{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            }
            ::close(fd);
        }
        flood_.clear();
    }
    // Polls of the unit seen from now on reach the count.
    bool PollsGoOn(int more)
    {
        const size_t polls = Count("A");
        return WaitFor([&] { return Count("A") >= polls + size_t(more); });
    }
    // The program's open descriptors.
    static int OpenFiles(qint64 pid)
    {
        return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::Files | QDir::System).size());
    }
    std::vector<int> flood_;
};

TEST_F(RemoteFlood, FloodsAndResetsWithFewOpenFilesStopNeitherThePollsNorTheEndOfLot)
{
    PrepareWorkingLot();
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"),
                          "[custom]\r\nxmoltiply=0\r\nserver-on=si\r\nremote-id=" + kRemoteId.toLatin1() + "\r\n"));
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    QProcessEnvironment env = AppEnvironment();
    env.insert(QStringLiteral("ORVANE_REMOTE_PORT"), QString::number(port));
    QProcess app;
    app.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = kOpenFiles;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    Launch(app, env);
    ASSERT_TRUE(WaitFor([&] { return Count("A") >= 2; })) << "the program polls the unit";
    // The flood is more than the program could open.
    ASSERT_GT(kFlood, int(kOpenFiles) - OpenFiles(app.processId()));

    // Idle connections and refused logins: the polls go on and the lot the unit ends is stored.
    for (int i = 0; i < kFlood; ++i)
        ASSERT_NO_FATAL_FAILURE(Open(port));
    ASSERT_TRUE(PollsGoOn(3));
    SayOnAll("chi sei\r\n");
    ASSERT_TRUE(PollsGoOn(3));
    sim.SetState(5);
    ASSERT_TRUE(WaitFor([&] { return Count("v1") >= 1 && File(QStringLiteral("bolle.dat")).size() == kShort; }));
    EXPECT_EQ(File(QStringLiteral("bolle.dat")).mid(83, 16), QByteArray("      42       5"));

    // Resets, and waves of connections reset at once.
    CloseAll(true);
    for (int wave = 0; wave < 3; ++wave) {
        for (int i = 0; i < kFlood; ++i)
            ASSERT_NO_FATAL_FAILURE(Open(port));
        ASSERT_TRUE(PollsGoOn(1));
        CloseAll(true);
    }
    ASSERT_TRUE(PollsGoOn(3));
    EXPECT_EQ(Count("v1"), 1u);
    EXPECT_EQ(File(QStringLiteral("bolle.dat")).size(), kShort);

    // The flood over, a client logs in and is served.
    bool served = false;
    for (int attempt = 0; attempt < 10 && !served; ++attempt) {
        RemoteClient client(port);
        served = client.Connected() &&
                 client.Say(kRemoteId) == QStringList{QStringLiteral("accesso da remoto autorizzato")} &&
                 client.Say(QStringLiteral("status")).last() == QLatin1String("OK");
    }
    EXPECT_TRUE(served);

    // The server's lines in the log stay few.
    int serverLines = 0;
    for (const QByteArray& line : File(QStringLiteral("qz8_6l.log")).split('\n'))
        serverLines += line.contains("remot") || line.contains("Remoto") || line.contains("socket error");
    EXPECT_LE(serverLines, 24);
    app.kill();
    app.waitForFinished(10000);
}

}  // namespace
