// TMain: the remote-control server, its connections, their lines and their errors, and the end of
// a remote test. The commands themselves are in TMainRemoteCommands.cpp.
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/RemoteGuard.h"
#include "console/RemoteProtocol.h"
#include "link/cQZ98.h"
#include "platform/Ansi.h"

#include <QHostAddress>
#include <QMenu>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Deployment setting of the port the server listens on in place of the telnet port.
constexpr const char* kPortVariable = "ORVANE_REMOTE_PORT";
constexpr quint16 kTelnetPort = 23;
// What one read takes at most: the socket holds no more than this between two reads.
constexpr qint64 kReadBufferBytes = 4096;
// After an error accepting a connection (too many open files) the server accepts again after this.
constexpr int kAcceptPauseMs = 1000;
constexpr int kWatchMs = 250;

// A second descriptor of a connection's socket, closed with the socket object: the connection
// stays open on it after the socket object has closed its own, so that the way the peer ended
// it (an orderly end or a reset) can still be read.
class SocketCopy : public QObject {
public:
    SocketCopy(int descriptor, QObject* parent) : QObject(parent), descriptor_(descriptor) { setObjectName(Name()); }
    ~SocketCopy() override { Close(); }
    SocketCopy(const SocketCopy&) = delete;
    SocketCopy& operator=(const SocketCopy&) = delete;
    int Descriptor() const { return descriptor_; }
    void Close()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
    }
    static QString Name() { return QStringLiteral("remoteSocketCopy"); }
    static SocketCopy* Of(const QTcpSocket* socket)
    {
        return static_cast<SocketCopy*>(socket->findChild<QObject*>(Name(), Qt::FindDirectChildrenOnly));
    }

private:
    int descriptor_;
};

// The address as the log shows it: an IPv4 client as a.b.c.d also on a dual-stack server.
QString PeerText(const QTcpSocket& socket)
{
    const QHostAddress peer = socket.peerAddress();
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}

// The system error number that a kind of socket error stands for.
int ErrorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError: return ECONNRESET;
    case QAbstractSocket::HostNotFoundError: return EHOSTUNREACH;
    case QAbstractSocket::SocketAccessError: return EACCES;
    case QAbstractSocket::SocketResourceError: return EMFILE;
    case QAbstractSocket::SocketTimeoutError: return ETIMEDOUT;
    case QAbstractSocket::AddressInUseError: return EADDRINUSE;
    case QAbstractSocket::SocketAddressNotAvailableError: return EADDRNOTAVAIL;
    case QAbstractSocket::UnsupportedSocketOperationError: return EOPNOTSUPP;
    default: return EIO;
    }
}

// The kind of a connection's error: a network failure while replies wait to go out is one of
// sending, otherwise one of receiving.
TMain::SocketErrorEvent ErrorKind(QAbstractSocket::SocketError error, const QTcpSocket& socket)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError: return TMain::SocketErrorEvent::Connect;
    default: break;
    }
    if (socket.state() == QAbstractSocket::ClosingState)
        return TMain::SocketErrorEvent::Disconnect;
    if (error == QAbstractSocket::NetworkError || error == QAbstractSocket::SocketTimeoutError)
        return socket.bytesToWrite() > 0 ? TMain::SocketErrorEvent::Send : TMain::SocketErrorEvent::Receive;
    return TMain::SocketErrorEvent::General;
}

}  // namespace

void TMain::SetServerActive(bool on)
{
    serverActive_ = on;
    if (!on) {
        if (!ServerSocket1)
            return;
        ServerSocket1->close();
        // An inactive server has no connections.
        std::vector<QTcpSocket*> sockets;
        for (const RemoteConnection& c : remote_.Connections)
            sockets.push_back(c.Socket);
        for (QTcpSocket* socket : sockets) {
            socket->abort();
            ServerSocket1ClientDisconnect(socket);
        }
        return;
    }
    if (!ServerSocket1) {
        ServerSocket1 = new QTcpServer(this);
        ServerSocket1->setObjectName(QStringLiteral("ServerSocket1"));
        // While the server is full one accepted connection waits; the others wait in the
        // system's queue and hold no descriptor of the program.
        ServerSocket1->setMaxPendingConnections(1);
        connect(ServerSocket1, &QTcpServer::newConnection, ServerSocket1, [this] { TakeRemoteConnections(); });
        connect(ServerSocket1, &QTcpServer::acceptError, ServerSocket1, [this](QAbstractSocket::SocketError error) {
            int code = ErrorNumber(error);
            ServerSocket1ClientError(nullptr, SocketErrorEvent::Accept, code);
            // The server pauses after such an error; it stays open and accepts again shortly.
            QTimer::singleShot(kAcceptPauseMs, ServerSocket1, [this] { ServerSocket1->resumeAccepting(); });
        });
        auto* watch = new QTimer(ServerSocket1);
        watch->setInterval(kWatchMs);
        connect(watch, &QTimer::timeout, ServerSocket1, [this] { RemoteWatch(); });
        watch->start();
    }
    if (!ServerSocket1->isListening())
        ListenRemote();
}

void TMain::ListenRemote()
{
    quint16 port = kTelnetPort;
    if (qEnvironmentVariableIsSet(kPortVariable)) {
        const QString text = qEnvironmentVariable(kPortVariable).trimmed();
        bool ok = false;
        const uint value = text.toUInt(&ok);
        if (!ok || value > 65535) {
            LogLine(QStringLiteral("Server remoto non attivo: porta non valida in %1: %2")
                        .arg(QString::fromLatin1(kPortVariable), text));
            return;
        }
        port = quint16(value);
    }
    if (!ServerSocket1->listen(QHostAddress::Any, port))
        LogLine(QStringLiteral("Server remoto non attivo: porta %1 non disponibile (%2)")
                    .arg(port)
                    .arg(ServerSocket1->errorString()));
}

void TMain::TakeRemoteConnections()
{
    while (ServerSocket1 && ServerSocket1->hasPendingConnections()) {
        if (remote_.Connections.size() >= RemoteGuard::kMaxConnections) {
            RemoteLog(
                QString(),
                QStringLiteral("Remoto: %1 connessioni aperte, le altre attendono").arg(RemoteGuard::kMaxConnections));
            return;
        }
        // The connection's second descriptor comes out of what is left above the reserve.
        if (RemoteGuard::FreeDescriptors() < RemoteGuard::kDescriptorReserve + 1) {
            RemoteLog(QString(),
                      QStringLiteral("Remoto: descrittori di file in esaurimento, le connessioni attendono"));
            return;
        }
        ServerSocket1ClientConnect(ServerSocket1->nextPendingConnection());
    }
}

void TMain::ServerSocket1ClientConnect(QTcpSocket* socket)
{
    socket->setReadBufferSize(kReadBufferBytes);
    RemoteConnection c;
    c.Id = remote_.NextId++;
    c.Socket = socket;
    c.RemoteLoggedIn = false;
    c.Peer = PeerText(*socket);
    c.NotLoggedInSince = RemoteGuard::Now();
    remote_.Connections.push_back(c);
    new SocketCopy(::fcntl(int(socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0), socket);
    // In the server's name: when the window goes, the server and its sockets go without a word.
    connect(socket, &QTcpSocket::readyRead, ServerSocket1, [this, socket] { ServerSocket1ClientRead(socket); });
    connect(socket, &QTcpSocket::disconnected, ServerSocket1,
            [this, socket] { ServerSocket1ClientDisconnect(socket); });
    connect(socket, &QTcpSocket::errorOccurred, ServerSocket1, [this, socket](QAbstractSocket::SocketError error) {
        // A client that ends its connection in order has disconnected: that is no error. One
        // that resets it (a client that crashed) has failed while the server received.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            const SocketCopy* copy = SocketCopy::Of(socket);
            if (copy && RemoteGuard::WasReset(copy->Descriptor())) {
                int code = ECONNRESET;
                ServerSocket1ClientError(socket, SocketErrorEvent::Receive, code);
            }
            return;
        }
        int code = ErrorNumber(error);
        const SocketErrorEvent kind = ErrorKind(error, *socket);
        ServerSocket1ClientError(socket, kind, code);
        // Not handled: reported in the log, never in a box.
        if (code != 0) {
            const RemoteConnection* c = FindRemote(socket);
            RemoteLog(c ? c->Peer : QString(), QStringLiteral("socket error Connect : %1").arg(code));
        }
    });
    // What came while it waited to be taken.
    if (socket->state() != QAbstractSocket::ConnectedState)
        QMetaObject::invokeMethod(
            ServerSocket1, [this, socket] { ServerSocket1ClientDisconnect(socket); }, Qt::QueuedConnection);
    else if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(
            ServerSocket1, [this, socket] { ServerSocket1ClientRead(socket); }, Qt::QueuedConnection);
}

void TMain::ServerSocket1ClientRead(QTcpSocket* socket)
{
    RemoteConnection* c = FindRemote(socket);
    if (!c)
        return;
    if (c->Held) {
        socket->readAll();
        return;
    }
    const RemoteProtocol::TakenLine taken = RemoteProtocol::TakeLine(socket->readAll(), c->UnendedBytes);
    c->UnendedBytes = taken.UnendedBytes;
    if (taken.TooLong) {
        RemoteLog(c->Peer, QStringLiteral("Remoto: riga oltre %1 caratteri, connessione chiusa: %2")
                               .arg(RemoteProtocol::kMaxLineBytes)
                               .arg(c->Peer));
        DropRemote(socket);
        return;
    }
    if (taken.Line)
        HandleRemoteLine(c->Id, Ansi::Decode(*taken.Line));
}

void TMain::ServerSocket1ClientDisconnect(QTcpSocket* socket)
{
    auto& list = remote_.Connections;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [socket](const RemoteConnection& c) { return c.Socket == socket; });
    if (it == list.end())
        return;
    // The remote test goes on; its lines go to another logged-in client, or nowhere.
    Memo1->hide();
    list.erase(it);
    // The connection ends now, not when the socket object goes.
    if (SocketCopy* copy = SocketCopy::Of(socket))
        copy->Close();
    socket->deleteLater();
    // A place is free for a connection that waits; taken once the caller is done with the list.
    if (ServerSocket1)
        QMetaObject::invokeMethod(
            ServerSocket1, [this] { TakeRemoteConnections(); }, Qt::QueuedConnection);
}

void TMain::DropRemote(QTcpSocket* socket)
{
    socket->abort();
    ServerSocket1ClientDisconnect(socket);
}

void TMain::RemoteLog(const QString& peer, const QString& text)
{
    remote_.Log.Log(peer, text, RemoteGuard::Now());
}

void TMain::RemoteWatch()
{
    const double now = RemoteGuard::Now();
    remote_.Log.Flush(now);
    std::vector<quint64> ids;
    for (const RemoteConnection& c : remote_.Connections)
        ids.push_back(c.Id);
    for (const quint64 id : ids) {
        RemoteConnection* c = FindRemote(id);
        if (c && c->Held) {
            c->HeldSince = std::min(c->HeldSince, now);
            if (now - c->HeldSince >= c->HeldFor) {
                c->Held = false;
                QTcpSocket* socket = c->Socket;
                const bool last = c->Refusals >= RemoteGuard::kRefusalsPerConnection;
                const QString peer = c->Peer;
                SendRemote(socket, QStringLiteral("accesso da remoto non autorizzato"));
                c = FindRemote(id);
                if (c && last) {
                    RemoteLog(peer, QStringLiteral("Remoto: login rifiutato %1 volte, connessione chiusa: %2")
                                        .arg(RemoteGuard::kRefusalsPerConnection)
                                        .arg(peer));
                    socket->disconnectFromHost();
                    continue;
                }
            }
        }
        c = FindRemote(id);
        if (!c || c->RemoteLoggedIn)
            continue;
        c->NotLoggedInSince = std::min(c->NotLoggedInSince, now);
        if (now - c->NotLoggedInSince >= RemoteGuard::kLoginSeconds) {
            RemoteLog(c->Peer, QStringLiteral("Remoto: nessun login entro %1 s, connessione chiusa: %2")
                                   .arg(RemoteGuard::kLoginSeconds)
                                   .arg(c->Peer));
            DropRemote(c->Socket);
        }
    }
    TakeRemoteConnections();
}

void TMain::ServerSocket1ClientError(QTcpSocket* socket, SocketErrorEvent event, int& errorCode)
{
    struct Row {
        SocketErrorEvent event;
        const char* memo;
        const char* log;
    };
    static const Row kRows[] = {
        {SocketErrorEvent::General, "Socket error generale", "socket error General : "},
        {SocketErrorEvent::Send, "Socket error trasmissione", "socket error tx : "},
        {SocketErrorEvent::Receive, "Socket error ricezione", "socket error rx : "},
        {SocketErrorEvent::Accept, "Socket error Login", "socket error Login : "},
        {SocketErrorEvent::Disconnect, nullptr, "socket error Disconnect : "},
    };
    for (const Row& row : kRows) {
        if (row.event != event)
            continue;
        if (row.memo)
            MemoLine(QString::fromLatin1(row.memo));
        const RemoteConnection* known = FindRemote(socket);
        RemoteLog(known ? known->Peer : QString(), QString::fromLatin1(row.log) + QString::number(errorCode));
        if (event == SocketErrorEvent::Disconnect) {
            Memo1->hide();
            if (RemoteConnection* c = FindRemote(socket)) {
                c->RemoteLoggedIn = false;
                c->NotLoggedInSince = RemoteGuard::Now();
            }
        }
        errorCode = 0;
        EndRemoteTest();
        return;
    }
}

void TMain::EndRemoteTest()
{
    const auto stopped = [this] {
        remote_.RemoteMode = RemoteTest::None;
        SetLoopMode(LoopMode::Poll);
    };
    switch (remote_.RemoteMode) {
    case RemoteTest::None: return;
    case RemoteTest::CellTest:
        if (UnitLink())
            UnitLink()->CancelCells();
        stopped();
        break;
    case RemoteTest::StoredTest:
        if (UnitLink() && UnitLink()->StopStoredTest())
            stopped();
        break;
    case RemoteTest::Oscilloscope:
        if (UnitLink() && UnitLink()->StopTrace()) {
            MemoLine(QStringLiteral("stop oscilloscopio remoto.."));
            SetTraceCapture(0);
            stopped();
        }
        break;
    }
    Lavorazione->menuAction()->setEnabled(true);
    Assistenza1->menuAction()->setEnabled(true);
}

bool TMain::SendRemoteTraceLines(const rcTracciaGrafica& record)
{
    // The client that started the trace, else the first that is logged in; never one that is not.
    RemoteConnection* target = FindRemote(remote_.TraceClientId);
    if (!target || !target->RemoteLoggedIn) {
        target = nullptr;
        for (RemoteConnection& c : remote_.Connections) {
            if (c.RemoteLoggedIn) {
                target = &c;
                break;
            }
        }
    }
    if (!target)
        return false;
    QTcpSocket* socket = target->Socket;
    for (int half = 0; half < 2; ++half) {
        QString line = half == 0 ? QStringLiteral("ON1 ") : QStringLiteral("ON2 ");
        for (size_t i = 1; i <= 50; ++i)
            line += record.Campioni[i + size_t(half) * 50] + QLatin1Char(' ');
        SendRemote(socket, line);
    }
    return true;
}

RemoteConnection* TMain::FindRemote(const QTcpSocket* socket)
{
    for (RemoteConnection& c : remote_.Connections)
        if (c.Socket == socket)
            return &c;
    return nullptr;
}

RemoteConnection* TMain::FindRemote(quint64 id)
{
    for (RemoteConnection& c : remote_.Connections)
        if (c.Id == id)
            return &c;
    return nullptr;
}

void TMain::SendRemote(QTcpSocket* socket, const QString& text)
{
    const RemoteConnection* c = FindRemote(socket);
    if (!c || socket->state() != QAbstractSocket::ConnectedState)
        return;
    socket->write(Ansi::Encode(text + QStringLiteral("\r\n")));
    // Handed to the system at once: a client that has ended its sending still gets its replies.
    socket->flush();
    if (socket->bytesToWrite() > RemoteGuard::kMaxOutputBytes) {
        RemoteLog(c->Peer, QStringLiteral("Remoto: il client non legge le risposte, connessione chiusa: ") + c->Peer);
        DropRemote(socket);
    }
}

void TMain::MemoLine(const QString& text)
{
    // Plain text: what a client sends is never read as markup.
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    if (!Memo1->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}
