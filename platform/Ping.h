#pragma once
// ICMP echo to an IPv4 host without holding the calling thread: Send() raises EchoRequest at once
// and EchoReply later, from the event loop of the thread the object lives in, when the reply has
// come or the time-out has passed. The echo goes through an unprivileged ICMP datagram socket, or a
// raw socket when the kernel refuses that one; when neither opens, the echo fails with NoSocket and
// OpenError() says why.
#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

class Ping : public QObject {
    Q_OBJECT
public:
    enum class SocketKind { Any, Datagram, Raw };
    enum Status : int { Success = 0, TimedOut = 1, Unreachable = 2, BadAddress = 3, SendFailed = 4, NoSocket = 5 };

    explicit Ping(QObject* parent = nullptr);
    ~Ping() override;

    // Dotted IPv4 address of the host.
    void SetTarget(const QString& address) { target_ = address; }
    const QString& Target() const { return target_; }
    // Which sockets may be tried; Any, the program's, tries the datagram socket first. Tests choose one.
    void SetSocketKind(SocketKind kind);

    // Sends one echo. An echo still waiting for its reply is given up first, without a reply event.
    void Send();
    bool Waiting() const { return waiting_; }
    // The socket in use after a Send(), Any while none is open.
    SocketKind OpenKind() const { return openKind_; }
    // Why no socket could be opened; empty once one is open.
    const QString& OpenError() const { return openError_; }

    static constexpr int kDataBytes = 56;
    static constexpr int kTtl = 64;
    static constexpr int kDefaultTimeoutMs = 1400;

signals:
    void EchoRequest();
    void EchoReply(int status);

private:
    bool OpenSocket();
    void CloseSocket();
    void ReadReplies();
    void Finish(int status);
    // The status of one received packet for the echo in flight; -1 when it is not ours.
    int Match(const unsigned char* data, qsizetype size) const;

    QString target_;
    SocketKind allowed_ = SocketKind::Any;
    SocketKind openKind_ = SocketKind::Any;
    QString openError_;
    int fd_ = -1;
    quint32 targetAddr_ = 0;  // network order
    quint16 ident_ = 0;
    quint16 sequence_ = 0;
    bool waiting_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* timer_ = nullptr;
};
