// The remote-control server's bounds through real TCP clients on 127.0.0.1: the cap on
// connections, the login time-out, the delayed refusals and their log lines, resets, half-closed
// and non-reading clients, the memo. The clock is skipped, never waited on.
#include "FormControl.h"
#include "RemoteFixture.h"
#include "TMainTestAccess.h"
#include "TempDir.h"
#include "storage/EventLog.h"

#include <QTextDocument>
#include <QTextEdit>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using L = QStringList;

const QString kRefused = QStringLiteral("accesso da remoto non autorizzato");
const QString kAuthorised = QStringLiteral("accesso da remoto autorizzato");

class RemoteBounds : public RemoteFixture {
protected:
    // The delay of the last refusal that SayRefused waited for.
    double Refuse(RemoteClient& c, const QString& line = QStringLiteral("chi sei"))
    {
        c.Write(line.toLatin1() + "\r\n");
        const RemoteConnection* r = nullptr;
        if (!PumpUntil([&] { return (r = ServerSide(c)) && r->Held; }))
            return -1;
        const double delay = r->HeldFor;
        clock.Skip(delay);
        TMainTestAccess::RemoteWatch(*main);
        EXPECT_EQ(c.Replies(), L{kRefused});
        return delay;
    }
};

TEST_F(RemoteBounds, EightConnectionsAreServedAndTheNextWaitsForAPlace)
{
    StartServer();
    std::vector<RemoteClient*> served;
    for (size_t i = 0; i < RemoteGuard::kMaxConnections; ++i)
        served.push_back(&Connect());
    std::vector<std::unique_ptr<RemoteClient>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(std::make_unique<RemoteClient>(Port()));
        ASSERT_TRUE(waiting.back()->Connected());
        waiting.back()->Write(kRemoteId.toLatin1() + "\r\n");
    }
    // The served ones answer; the others are not taken.
    for (RemoteClient* c : served)
        EXPECT_EQ(c->Say(kRemoteId), L{kAuthorised});
    TMainTestAccess::RemoteWatch(*main);
    EXPECT_EQ(main->Remote().Connections.size(), RemoteGuard::kMaxConnections);
    for (auto& w : waiting)
        EXPECT_TRUE(w->Pending().isEmpty());
    EXPECT_EQ(LogTexts().count(QStringLiteral("Remoto: 8 connessioni aperte, le altre attendono")), 1);

    // A place freed, the first that waits is taken with the line it sent meanwhile.
    served.back()->Socket().disconnectFromHost();
    EXPECT_EQ(waiting[0]->Replies(), L{kAuthorised});
    EXPECT_EQ(waiting[0]->Say(QStringLiteral("rundir")).last(), QStringLiteral("OK"));
    EXPECT_EQ(main->Remote().Connections.size(), RemoteGuard::kMaxConnections);
    // One that went while it waited is dropped when its turn comes.
    waiting[1]->Socket().disconnectFromHost();
    ASSERT_TRUE(waiting[1]->WaitDisconnected());
    served.front()->Socket().disconnectFromHost();
    EXPECT_EQ(waiting[2]->Replies(), L{kAuthorised});
    EXPECT_TRUE(PumpUntil([&] { return main->Remote().Connections.size() == RemoteGuard::kMaxConnections; }));
}

TEST_F(RemoteBounds, AConnectionThatHasNotLoggedInForThirtySecondsIsClosed)
{
    StartServer();
    RemoteClient& idle = Connect();
    RemoteClient& in = LoggedIn();
    clock.Skip(29);
    TMainTestAccess::RemoteWatch(*main);
    EXPECT_EQ(main->Remote().Connections.size(), 2u);
    clock.Skip(2);
    TMainTestAccess::RemoteWatch(*main);
    EXPECT_TRUE(idle.WaitDisconnected());
    ASSERT_EQ(main->Remote().Connections.size(), 1u);
    EXPECT_EQ(LogTexts().last(), QStringLiteral("Remoto: nessun login entro 30 s, connessione chiusa: 127.0.0.1"));

    // Logged in, it is not timed; logged out, it has thirty seconds again.
    clock.Skip(300);
    TMainTestAccess::RemoteWatch(*main);
    EXPECT_EQ(in.Say(QStringLiteral("exit")), L{QStringLiteral("OK")});
    clock.Skip(29);
    TMainTestAccess::RemoteWatch(*main);
    EXPECT_TRUE(in.Connected());
    clock.Skip(2);
    TMainTestAccess::RemoteWatch(*main);
    EXPECT_TRUE(in.WaitDisconnected());
    EXPECT_TRUE(main->Remote().Connections.empty());
}

TEST_F(RemoteBounds, RefusedLoginsWaitLongerFromTheSameAddressAndAreLoggedOnceAMinute)
{
    StartServer();
    // Three refused lines close a connection; the delay grows over connections of one address.
    RemoteClient& first = Connect();
    EXPECT_EQ(Refuse(first), 1);
    EXPECT_EQ(Refuse(first), 2);
    EXPECT_EQ(Refuse(first), 4);
    EXPECT_TRUE(first.WaitDisconnected());
    RemoteClient& second = Connect();
    EXPECT_EQ(Refuse(second), 8);
    EXPECT_EQ(Refuse(second), 8);

    // Five refusals within a minute: one line, then one with the count when the minute is over.
    const QString line = QStringLiteral("Login remoto non autorizzato da 127.0.0.1");
    const QString closed = QStringLiteral("Remoto: login rifiutato 3 volte, connessione chiusa: 127.0.0.1");
    EXPECT_EQ(LogTexts().mid(LogTexts().size() - 2), (L{line, closed}));
    clock.Skip(60);
    TMainTestAccess::RemoteWatch(*main);
    EXPECT_EQ(LogTexts().count(line), 1);
    EXPECT_EQ(LogTexts().count(line + QStringLiteral(" (altre 4 volte)")), 1);
    EXPECT_EQ(LogTexts().count(closed), 1);

    // A login from the address forgets its refusals.
    RemoteClient& third = Connect();
    EXPECT_EQ(Refuse(third), 8);
    EXPECT_EQ(third.Say(kRemoteId), L{kAuthorised});
    RemoteClient& fourth = Connect();
    EXPECT_EQ(Refuse(fourth), 1);
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteBounds, AClientThatResetsItsConnectionEndsTheRemoteTestAndThePollsComeBack)
{
    StartServer();
    for (const QString& start :
         {QStringLiteral("test_celle"), QStringLiteral("test_netto"), QStringLiteral("test_osc 1300")}) {
        SCOPED_TRACE(start.toStdString());
        RemoteClient& c = LoggedIn();
        ASSERT_EQ(c.Say(start).last(), QStringLiteral("OK"));
        ASSERT_NE(main->Remote().RemoteMode, RemoteTest::None);
        ASSERT_NE(main->Link().LoopMode, LoopMode::Poll);
        c.Reset();
        ASSERT_TRUE(PumpUntil([&] { return main->Remote().Connections.empty(); }));
        EXPECT_EQ(main->Remote().RemoteMode, RemoteTest::None);
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
        EXPECT_TRUE(Control<QMenu>(*main, "Lavorazione")->menuAction()->isEnabled());
        EXPECT_TRUE(LogTexts().contains(QStringLiteral("socket error rx : 104")));
        sim.ClearLog();
        NextPoll();
        EXPECT_EQ(Count("A"), 1u);
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RemoteBounds, AClientThatEndsItsSendingStillGetsItsReplies)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    c.Write("status\r\n");
    ASSERT_EQ(::shutdown(int(c.Socket().socketDescriptor()), SHUT_WR), 0);
    EXPECT_EQ(c.Replies(), (L{QStringLiteral("program/") + Panel(0), QStringLiteral("Speed/") + Panel(1),
                              QStringLiteral("Stato/") + Panel(3), QStringLiteral("OK")}));
    EXPECT_TRUE(c.WaitDisconnected());
    EXPECT_TRUE(PumpUntil([&] { return main->Remote().Connections.empty(); }));
    for (const QString& line : LogTexts())
        EXPECT_FALSE(line.startsWith(QStringLiteral("socket error"))) << line.toStdString();
}

TEST_F(RemoteBounds, AClientThatDoesNotReadIsDisconnectedOnceItsRepliesPassTheBound)
{
    StartServer();
    // A client of its own that logs in and never reads again.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(Port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    const QByteArray id = kRemoteId.toLatin1() + "\r\n";
    ASSERT_EQ(::write(fd, id.constData(), size_t(id.size())), id.size());
    ASSERT_TRUE(PumpUntil(
        [&] { return !main->Remote().Connections.empty() && main->Remote().Connections.front().RemoteLoggedIn; }));

    rcTracciaGrafica record;
    for (size_t i = 1; i <= 100; ++i)
        record.Campioni[i] = QStringLiteral("1234");
    int sent = 0;
    qint64 most = 0;
    while (sent < 1000000 && TMainTestAccess::SendRemoteTraceLines(*main, record)) {
        ++sent;
        if (!main->Remote().Connections.empty())
            most = std::max(most, main->Remote().Connections.front().Socket->bytesToWrite());
    }
    EXPECT_TRUE(main->Remote().Connections.empty());
    EXPECT_LE(most, RemoteGuard::kMaxOutputBytes);
    EXPECT_EQ(LogTexts().last(),
              QStringLiteral("Remoto: il client non legge le risposte, connessione chiusa: 127.0.0.1"));
    ::close(fd);
    // The server serves the next client.
    EXPECT_EQ(LoggedIn().Say(QStringLiteral("rundir")).last(), QStringLiteral("OK"));
}

TEST_F(RemoteBounds, Memo1KeepsTheLastLines)
{
    StartServer();
    RemoteClient& c = LoggedIn();
    const int count = RemoteGuard::kMemoLines + 20;
    for (int i = 1; i <= count; ++i)
        ASSERT_EQ(c.Say(QStringLiteral("print riga %1").arg(i)), L{QStringLiteral("OK")});
    const QStringList lines = MemoLines();
    EXPECT_EQ(lines.size(), RemoteGuard::kMemoLines);
    EXPECT_EQ(lines.first(), QStringLiteral("riga %1").arg(count - RemoteGuard::kMemoLines + 1));
    EXPECT_EQ(lines.last(), QStringLiteral("riga %1").arg(count));
}

// Many addresses at once: a bounded number of them is followed, the rest are counted together;
// no more than one line a minute for each.
TEST(RemoteLogLimiter, FollowsABoundedNumberOfAddressesAndCountsTheRest)
{
    TempDir dir;
    SetEventLogFolder(dir.Path());
    const auto lines = [&] {
        QStringList texts;
        for (const QByteArray& line : dir.Read(QStringLiteral("qz8_6l.log")).split('\n'))
            if (line.contains(" | "))
                texts << QString::fromLatin1(line.mid(line.indexOf(" | ") + 3)).trimmed();
        return texts;
    };
    RemoteGuard::LogLimiter log;
    double now = 1000;
    for (int minute = 0; minute < 3; ++minute) {
        for (int round = 0; round < 5; ++round)
            for (int a = 1; a <= 40; ++a)
                log.Log(QStringLiteral("10.0.0.%1").arg(a), QStringLiteral("rifiutato da 10.0.0.%1").arg(a), now);
        now += 60;
        log.Flush(now);
    }
    const QStringList written = lines();
    // Sixteen addresses and the others: a line each at the start and at the end of every minute.
    EXPECT_LE(written.size(), 17 * (3 + 1));
    EXPECT_EQ(written.first(), QStringLiteral("rifiutato da 10.0.0.1"));
    EXPECT_TRUE(written.contains(QStringLiteral("rifiutato da 10.0.0.16 (altre 4 volte)")));
    EXPECT_FALSE(written.join(QLatin1Char('\n')).contains(QStringLiteral("10.0.0.17")));
    EXPECT_TRUE(written.contains(QStringLiteral("Remoto: altri 120 eventi non scritti")));
    SetEventLogFolder(QString());
}

}  // namespace
