#pragma once
// The connection to the MySQL archives (in place of the Windows MySQL connection component):
// database qz9, port 3306, 30 s connection time-out, user and password from the caller (the INI); a
// server that stops answering costs a statement its read or write time-out, and the session is lost.
// ORVANE_MYSQL_HOST, ORVANE_MYSQL_PORT and ORVANE_MYSQL_SOCKET override host, port and socket; with a
// socket and no ORVANE_MYSQL_HOST the host is "localhost", so that the client library uses the socket.
//
// Nothing is thrown: Connect and CreateTable return false and keep LastError(), the server's text
// (never the password). Tables opened on the connection are Dataset objects; Disconnect closes them.
// GUI thread only.
#include "platform/DbColumn.h"

#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Dataset;
class QSqlError;

class MySqlConnection {
public:
    static constexpr const char* DatabaseName = "qz9";
    static constexpr int DefaultPort = 3306;
    static constexpr int ConnectTimeoutSeconds = 30;
    // A server that stops answering (stopped, hung, link cut) costs a statement this long: the client
    // library gives up a read or a write after it (it may repeat a read once). The session then
    // counts as lost, as when the server drops it.
    static constexpr int ReadTimeoutSeconds = 2;
    static constexpr int WriteTimeoutSeconds = 2;
    // The connection time-out of a new session in place of a lost one.
    static constexpr int ReconnectTimeoutSeconds = 2;
    // A wait this long before a lost session or a failed reconnect means a server that does not
    // answer: no new session is tried for HungHoldoffMilliseconds, so that one command waits once.
    static constexpr int HungMilliseconds = 1500;
    static constexpr int HungHoldoffMilliseconds = 3000;
    // How long LOCK TABLES (exclusive open) and statements wait for another client's lock: within the
    // read time-out, so that the server's own refusal comes first.
    static constexpr int DefaultLockWaitSeconds = 1;

    explicit MySqlConnection(const QString& host = QStringLiteral("127.0.0.1"));
    ~MySqlConnection();
    MySqlConnection(const MySqlConnection&) = delete;
    MySqlConnection& operator=(const MySqlConnection&) = delete;

    // Take effect at the next Connect.
    void SetUser(const QString& user);
    void SetPassword(const QString& password);

    // The values Connect uses, after the environment overrides.
    QString EffectiveHost() const;
    int EffectivePort() const;
    QString EffectiveSocket() const;

    bool Connect();
    // Closes every Dataset of the connection (their exclusive locks go with them), then the session.
    void Disconnect();
    bool IsConnected() const;
    // A new session in place of one the server dropped (it was restarted, or stopped and started
    // again), with the exclusive locks the tables held; false while the server cannot be reached.
    bool Reconnect();
    // Whether the error says that the session is gone, not that the statement was refused.
    static bool IsConnectionLost(const QSqlError& error);
    static bool IsConnectionLostCode(const QString& nativeCode);
    // A statement of the session failed after waiting waitedMs: a session found lost is closed (the
    // next statement opens a new one), and a long wait holds reconnects off.
    void StatementFailed(const QSqlError& error, qint64 waitedMs);
    void SessionLost(const QString& error, qint64 waitedMs);
    // q.exec(), or q.exec(sql) when sql is given, through StatementFailed.
    bool Exec(QSqlQuery& q, const QString& sql = QString());
    QString LastError() const { return error_; }

    // CREATE TABLE IF NOT EXISTS from a column list of the code (names checked, latin1 = Windows-1252
    // text, InnoDB). Connects first when needed. An existing table is left as it is.
    bool CreateTable(const QString& table, const QList<DbColumn>& columns);

    // The server's text of an error, or the driver's when the server gave none.
    static QString ErrorText(const QSqlError& error);

    // The Qt handle, for the Dataset layer and for tests.
    QSqlDatabase Database() const;

    // Used by Dataset.
    void Attach(Dataset* dataset);
    void Detach(Dataset* dataset);
    // The exclusive mode: the connection holds LOCK TABLES ... WRITE on every table opened exclusively.
    bool LockTable(const QString& table, QString* error);
    void UnlockTable(const QString& table);

private:
    friend class MySqlConnectionTestAccess;

    // For tests.
    void SetLockWaitSeconds(int seconds);
    // Whether the table exists in qz9 (false also on an error; LastError() tells them apart).
    bool TableExists(const QString& table);

    bool Open(int timeoutSeconds);
    bool ApplyLocks(QString* error);
    void SetError(const QString& text) { error_ = text; }

    QString connectionName_;
    QString host_;
    QString user_;
    QString password_;
    int lockWaitSeconds_ = DefaultLockWaitSeconds;
    QString error_;
    QList<Dataset*> datasets_;
    QElapsedTimer hung_;  // running while reconnects are held off
    QString hungError_;
    QStringList locked_;
};
