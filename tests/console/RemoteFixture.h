#pragma once
// A fixture: the console started against the simulator with the remote-control server on a free
// port of this machine, and a TCP client that speaks to it from the same thread.
#include "AdvancedClock.h"
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"
#include "platform/ModalForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QThread>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/socket.h>
#include <utility>

// Texts and lines as text in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& lines, std::ostream* os)
{
    *os << '{';
    for (const QString& l : lines)
        *os << " \"" << l.toStdString() << '"';
    *os << " }";
}

// The identification line the tests' client sends: 22 characters.
inline const QString kRemoteId = QStringLiteral("OrvaneRemote v1.0 test");

// Runs the event loop until the condition holds; false after a generous while.
inline bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// A client of the server, in the test's thread: every wait runs the event loop, so the server
// (in the same thread) answers meanwhile.
class RemoteClient {
public:
    explicit RemoteClient(quint16 port)
    {
        socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        PumpUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // Raw bytes, in one write.
    void Write(const QByteArray& bytes)
    {
        socket_.write(bytes);
        socket_.flush();
    }
    // One line and the replies up to the one that ends them (OK, Unknown command.., ERRORE or a
    // login reply), without their CR LF. Every reply line must end with CR LF.
    QStringList Say(const QString& line)
    {
        Write(line.toLatin1() + "\r\n");
        return Replies();
    }
    QStringList Replies()
    {
        QStringList lines;
        const bool ended = PumpUntil([&] {
            TakeLines();
            while (!pending_.isEmpty()) {
                const QString l = pending_.takeFirst();
                lines << l;
                if (Final(l))
                    return true;
            }
            return false;
        });
        if (!ended)
            lines << QStringLiteral("<no final reply>");
        return lines;
    }
    // The whole lines received so far that no Say took.
    QStringList Pending()
    {
        TakeLines();
        return pending_;
    }
    // The same, taken.
    QStringList Drain()
    {
        TakeLines();
        return std::exchange(pending_, {});
    }
    // Everything received so far as it came, for checks of the bytes.
    QByteArray Bytes() const { return all_; }
    // Ends the connection with a reset, as a client that crashes with lines unread.
    void Reset()
    {
        struct linger hard {
            1, 0
        };
        ::setsockopt(int(socket_.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        socket_.abort();
    }
    bool WaitDisconnected()
    {
        return PumpUntil([this] { return socket_.state() == QAbstractSocket::UnconnectedState; });
    }
    QTcpSocket& Socket() { return socket_; }

    static bool Final(const QString& l)
    {
        return l == QLatin1String("OK") || l == QLatin1String("Unknown command..") || l == QLatin1String("ERRORE") ||
               l == QLatin1String("accesso da remoto autorizzato") ||
               l == QLatin1String("accesso da remoto non autorizzato");
    }

private:
    void TakeLines()
    {
        const QByteArray more = socket_.readAll();
        all_ += more;
        buffer_ += more;
        qsizetype end;
        while ((end = buffer_.indexOf("\r\n")) >= 0) {
            pending_ << QString::fromLatin1(buffer_.left(end));
            buffer_.remove(0, end + 2);
        }
    }
    QTcpSocket socket_;
    QByteArray buffer_;
    QByteArray all_;
    QStringList pending_;
};

class RemoteFixture : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        qputenv("ORVANE_REMOTE_PORT", "0");
        sim.Procedures().SetRate(0);
    }
    void TearDown() override
    {
        clients_.clear();
        ConsoleFixture::TearDown();
        qunsetenv("ORVANE_REMOTE_PORT");
    }

    // Start-up with the server on and the given identification text, and the first poll.
    void StartServer(const QString& remoteId = kRemoteId, const QByteArray& moreIni = {})
    {
        QByteArray ini = "[custom]\r\nserver-on=si\r\n" + moreIni;
        if (!remoteId.isNull())
            ini += "remote-id=" + remoteId.toLatin1() + "\r\n";
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), ini));
        Start();
        NextPoll();
        QTcpServer* server = main->findChild<QTcpServer*>(QStringLiteral("ServerSocket1"));
        ASSERT_TRUE(server && server->isListening());
        sim.ClearLog();
        messages.Clear();
    }
    quint16 Port() const { return Control<QTcpServer>(*main, "ServerSocket1")->serverPort(); }

    // A new client, connected and known to the server.
    RemoteClient& Connect()
    {
        const size_t before = main->Remote().Connections.size();
        clients_.push_back(std::make_unique<RemoteClient>(Port()));
        EXPECT_TRUE(clients_.back()->Connected());
        EXPECT_TRUE(PumpUntil([&] { return main->Remote().Connections.size() == before + 1; }));
        return *clients_.back();
    }
    // A client that has logged in.
    RemoteClient& LoggedIn()
    {
        RemoteClient& c = Connect();
        EXPECT_EQ(c.Say(kRemoteId), QStringList{QStringLiteral("accesso da remoto autorizzato")});
        return c;
    }
    // The server's side of a client.
    const RemoteConnection* ServerSide(RemoteClient& c) const
    {
        for (const RemoteConnection& r : main->Remote().Connections)
            if (r.Socket->peerPort() == c.Socket().localPort())
                return &r;
        return nullptr;
    }
    // A line whose login is refused: its reply comes after the refusal's delay, which the clock
    // skips.
    QStringList SayRefused(RemoteClient& c, const QString& line)
    {
        c.Write(line.toLatin1() + "\r\n");
        const RemoteConnection* r = nullptr;
        if (!PumpUntil([&] { return (r = ServerSide(c)) && r->Held; }))
            return {QStringLiteral("<not held>")};
        clock.Skip(r->HeldFor);
        TMainTestAccess::RemoteWatch(*main);
        return c.Replies();
    }
    // The last paragraph of Memo1.
    QString MemoLast() const
    {
        return Control<QTextEdit>(*main, "Memo1")->toPlainText().split(QLatin1Char('\n')).last();
    }
    QStringList MemoLines() const { return Control<QTextEdit>(*main, "Memo1")->toPlainText().split(QLatin1Char('\n')); }

    std::vector<std::unique_ptr<RemoteClient>> clients_;
    // The real clock, moved on by the tests past the server's delays and time-outs.
    AdvancedClock clock{Clock::Now()};
};
