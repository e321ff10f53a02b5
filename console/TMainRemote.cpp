// TMain: the remote-control server, its connections, their lines and their errors, and the end of
// a remote test. The commands themselves are in TMainRemoteCommands.cpp.
#include "console/TMain.h"

#include "console/LogLine.h"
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
#include <cerrno>

namespace {

// Deployment setting of the port the server listens on in place of the telnet port.
constexpr const char* kPortVariable = "ORVANE_REMOTE_PORT";
constexpr quint16 kTelnetPort = 23;
// What one read takes at most: the socket holds no more than this between two reads.
constexpr qint64 kReadBufferBytes = 4096;
// After an error accepting a connection (too many open files) the server accepts again after this.
constexpr int kAcceptPauseMs = 1000;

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
        connect(ServerSocket1, &QTcpServer::newConnection, ServerSocket1, [this] {
            while (QTcpSocket* socket = ServerSocket1->nextPendingConnection())
                ServerSocket1ClientConnect(socket);
        });
        connect(ServerSocket1, &QTcpServer::acceptError, ServerSocket1, [this](QAbstractSocket::SocketError error) {
            int code = ErrorNumber(error);
            ServerSocket1ClientError(nullptr, SocketErrorEvent::Accept, code);
            // The server pauses after such an error; it stays open and accepts again shortly.
            QTimer::singleShot(kAcceptPauseMs, ServerSocket1, [this] { ServerSocket1->resumeAccepting(); });
        });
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

void TMain::ServerSocket1ClientConnect(QTcpSocket* socket)
{
    socket->setReadBufferSize(kReadBufferBytes);
    RemoteConnection c;
    c.Id = remote_.NextId++;
    c.Socket = socket;
    c.RemoteLoggedIn = false;
    c.Peer = PeerText(*socket);
    remote_.Connections.push_back(c);
    // In the server's name: when the window goes, the server and its sockets go without a word.
    connect(socket, &QTcpSocket::readyRead, ServerSocket1, [this, socket] { ServerSocket1ClientRead(socket); });
    connect(socket, &QTcpSocket::disconnected, ServerSocket1,
            [this, socket] { ServerSocket1ClientDisconnect(socket); });
    connect(socket, &QTcpSocket::errorOccurred, ServerSocket1, [this, socket](QAbstractSocket::SocketError error) {
        // A client that closes or resets its end has disconnected: that is no error.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        int code = ErrorNumber(error);
        const SocketErrorEvent kind = ErrorKind(error, *socket);
        ServerSocket1ClientError(socket, kind, code);
        // Not handled: reported in the log, never in a box.
        if (code != 0)
            LogLine(QStringLiteral("socket error Connect : %1").arg(code));
    });
}

void TMain::ServerSocket1ClientRead(QTcpSocket* socket)
{
    RemoteConnection* c = FindRemote(socket);
    if (!c)
        return;
    const RemoteProtocol::TakenLine taken = RemoteProtocol::TakeLine(socket->readAll(), c->UnendedBytes);
    c->UnendedBytes = taken.UnendedBytes;
    if (taken.TooLong) {
        LogLine(QStringLiteral("Remoto: riga oltre %1 caratteri, connessione chiusa: %2")
                    .arg(RemoteProtocol::kMaxLineBytes)
                    .arg(c->Peer));
        socket->abort();
        ServerSocket1ClientDisconnect(socket);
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
    socket->deleteLater();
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
        LogLine(QString::fromLatin1(row.log) + QString::number(errorCode));
        if (event == SocketErrorEvent::Disconnect) {
            Memo1->hide();
            if (RemoteConnection* c = FindRemote(socket))
                c->RemoteLoggedIn = false;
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
        link_.LoopMode = LoopMode::Poll;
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
    for (int half = 0; half < 2; ++half) {
        QString line = half == 0 ? QStringLiteral("ON1 ") : QStringLiteral("ON2 ");
        for (size_t i = 1; i <= 50; ++i)
            line += record.Campioni[i + size_t(half) * 50] + QLatin1Char(' ');
        SendRemote(target->Socket, line);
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
    socket->write(Ansi::Encode(text + QStringLiteral("\r\n")));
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
