/*
 * Keeps one named Qt session to the MySQL server and replaces it after a loss. Statements run
 * through Exec, which times them; a failure that means a lost session closes the handle, and a
 * long wait also starts the hold-off that Reconnect obeys. The list of exclusively locked tables
 * outlives a lost session, so that Reconnect can take the locks again, while Disconnect empties
 * it. Failures come back as false, with the text in error_ or in the caller's string.
 */
#include "platform/MySqlConnection.h"

#include "platform/Dataset.h"
#include "platform/SqlName.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
int g_connectionCounter = 0;

// Builds one column definition: a text column of length 20 outside the key gives its quoted name,
// then VARCHAR(20) NULL. An empty result means failure, with the reason in error.
QString ColumnSql(const DbColumn& c, QString* error)
{
    QString type;
    switch (c.type) {
    case DbType::Text:
        // Length 0 is valid and selects TEXT; 1 to 16383 gives a VARCHAR of that length.
        if (c.length < 0 || c.length > 16383) {
            *error = QStringLiteral("Dimensione %1 non valida del campo '%2'").arg(c.length).arg(c.name);
            return {};
        }
        type = c.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.length) : QStringLiteral("TEXT");
        break;
    case DbType::Integer: type = QStringLiteral("INT"); break;
    case DbType::Float: type = QStringLiteral("DOUBLE"); break;
    case DbType::DateTime: type = QStringLiteral("DATETIME"); break;
    case DbType::Date: type = QStringLiteral("DATE"); break;
    }
    if (c.autoIncrement) {
        if (c.type != DbType::Integer) {
            *error = QStringLiteral("Il campo a incremento automatico '%1' non è intero").arg(c.name);
            return {};
        }
        type += QStringLiteral(" NOT NULL AUTO_INCREMENT");
    } else if (c.primaryKey) {
        // A MySQL primary key column cannot hold NULL.
        type += QStringLiteral(" NOT NULL");
    } else {
        type += QStringLiteral(" NULL");
    }
    return SqlName::Quote(c.name) + QLatin1Char(' ') + type;
}
}  // namespace

QString MySqlConnection::ErrorText(const QSqlError& error)
{
    QString t = error.databaseText().trimmed();
    if (t.isEmpty())
        t = error.text().trimmed();
    return t.isEmpty() ? QStringLiteral("Errore MySQL") : t;
}

MySqlConnection::MySqlConnection(const QString& host)
    : connectionName_(QStringLiteral("orvane-mysql-%1").arg(++g_connectionCounter)), host_(host)
{
    // Only registers the handle under a name of its own, so that two connections never share a
    // session; nothing is opened until Connect.
    QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName_);
}

MySqlConnection::~MySqlConnection()
{
    Disconnect();
    for (Dataset* d : datasets_)
        d->ConnectionGone();
    datasets_.clear();
    // Comes last, because Qt expects no query or open handle to be using a connection when its
    // name is removed.
    QSqlDatabase::removeDatabase(connectionName_);
}

void MySqlConnection::SetUser(const QString& user)
{
    user_ = user;
}
void MySqlConnection::SetPassword(const QString& password)
{
    password_ = password;
}
void MySqlConnection::SetLockWaitSeconds(int seconds)
{
    // Zero and negative values become one second.
    lockWaitSeconds_ = seconds > 0 ? seconds : 1;
}

QString MySqlConnection::EffectiveSocket() const
{
    return qEnvironmentVariable("ORVANE_MYSQL_SOCKET");
}

QString MySqlConnection::EffectiveHost() const
{
    const QString env = qEnvironmentVariable("ORVANE_MYSQL_HOST").trimmed();
    if (!env.isEmpty())
        return env;
    if (!EffectiveSocket().isEmpty())
        return QStringLiteral("localhost");
    return host_.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : host_.trimmed();
}

int MySqlConnection::EffectivePort() const
{
    bool ok = false;
    const int port = qEnvironmentVariable("ORVANE_MYSQL_PORT").trimmed().toInt(&ok);
    // Text that is not a number, 0 and anything above 65535 fall back to the default port.
    return ok && port > 0 && port < 65536 ? port : DefaultPort;
}

QSqlDatabase MySqlConnection::Database() const
{
    // The false keeps Qt from opening the session on a mere lookup, so IsConnected has no side
    // effect. The returned object is a handle to the shared connection: opening or closing it acts
    // on the session itself.
    return QSqlDatabase::database(connectionName_, false);
}

bool MySqlConnection::IsConnected() const
{
    return Database().isOpen();
}

bool MySqlConnection::Connect()
{
    return Open(ConnectTimeoutSeconds);
}

// Returns true at once on an open session, leaving its time-outs as they were. A new session whose
// lock wait cannot be set is closed again, so none stays open with the server's own, possibly very
// long, wait.
bool MySqlConnection::Open(int timeoutSeconds)
{
    error_.clear();
    if (IsConnected())
        return true;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))) {
        SetError(QStringLiteral("Il driver QMYSQL non è installato (libqt6sql6-mysql)"));
        return false;
    }
    QSqlDatabase db = Database();
    db.setDatabaseName(QString::fromLatin1(DatabaseName));
    db.setHostName(EffectiveHost());
    db.setPort(EffectivePort());
    db.setUserName(user_);
    db.setPassword(password_);
    // CLIENT_FOUND_ROWS makes an UPDATE report the rows it matched, not just those it changed, so
    // writing back equal values still counts the row.
    QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                     "MYSQL_OPT_WRITE_TIMEOUT=%3;CLIENT_FOUND_ROWS=1")
                          .arg(timeoutSeconds)
                          .arg(ReadTimeoutSeconds)
                          .arg(WriteTimeoutSeconds);
    const QString socket = EffectiveSocket();
    if (!socket.isEmpty()) {
        // Qt splits the options at semicolons and equals signs, so a path holding either would be
        // read as further options.
        if (socket.contains(QLatin1Char(';')) || socket.contains(QLatin1Char('='))) {
            SetError(QStringLiteral("Percorso del socket non valido in ORVANE_MYSQL_SOCKET"));
            return false;
        }
        options += QStringLiteral(";UNIX_SOCKET=") + socket;
    }
    db.setConnectOptions(options);
    const bool ok = db.open();
    db.setPassword(QString());  // the handle keeps no copy once the session is open
    if (!ok) {
        SetError(ErrorText(db.lastError()));
        db.close();
        return false;
    }
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("SET SESSION lock_wait_timeout = ?"))) {
        SetError(ErrorText(q.lastError()));
        db.close();
        return false;
    }
    q.addBindValue(lockWaitSeconds_);
    if (!Exec(q)) {
        SetError(ErrorText(q.lastError()));
        db.close();
        return false;
    }
    return true;
}

// During the hold-off the remembered error comes back at once, without a network wait. An attempt
// that fails after 1500 ms or more, as one that runs into the 2 s time-out does, starts a hold-off
// of 3 s; a refusal that arrives within a few milliseconds does not, so the next call tries again.
bool MySqlConnection::Reconnect()
{
    if (hung_.isValid() && hung_.elapsed() < HungHoldoffMilliseconds) {
        SetError(hungError_);
        return false;
    }
    hung_.invalidate();
    QSqlDatabase db = Database();
    // Open accepts a handle that still counts as open, so without this close a dead session would
    // be reported as a new one.
    if (db.isOpen())
        db.close();
    QElapsedTimer took;
    took.start();
    if (!Open(ReconnectTimeoutSeconds)) {
        if (took.elapsed() >= HungMilliseconds) {
            hung_.start();
            hungError_ = error_;
        }
        return false;
    }
    QString error;
    // The server dropped the locks with the old session, but locked_ still names the tables.
    if (!locked_.isEmpty() && !ApplyLocks(&error)) {
        SetError(error);
        return false;
    }
    return true;
}

// Closes the handle only: the datasets stay attached and locked_ stays filled, which is what
// Reconnect needs to restore the locks.
void MySqlConnection::SessionLost(const QString& error, qint64 waitedMs)
{
    if (waitedMs >= HungMilliseconds) {
        hung_.start();
        hungError_ = error;
    }
    QSqlDatabase db = Database();
    if (db.isOpen())
        db.close();
}

void MySqlConnection::StatementFailed(const QSqlError& error, qint64 waitedMs)
{
    if (IsConnectionLost(error))
        SessionLost(ErrorText(error), waitedMs);
}

// A null sql runs a query already prepared and bound. The time taken is passed on because it tells
// a silent server from one that answered with an error.
bool MySqlConnection::Exec(QSqlQuery& q, const QString& sql)
{
    QElapsedTimer took;
    took.start();
    const bool ok = sql.isNull() ? q.exec() : q.exec(sql);
    if (!ok)
        StatementFailed(q.lastError(), took.elapsed());
    return ok;
}

bool MySqlConnection::IsConnectionLost(const QSqlError& error)
{
    return IsConnectionLostCode(error.nativeErrorCode());
}

bool MySqlConnection::IsConnectionLostCode(const QString& nativeCode)
{
    // The client library's "server has gone away", "lost connection", "cannot connect" and the
    // server's "connection killed" (its shutdown) and "inactive too long".
    static const QStringList lost{QStringLiteral("2002"), QStringLiteral("2003"), QStringLiteral("2006"),
                                  QStringLiteral("2013"), QStringLiteral("2055"), QStringLiteral("1053"),
                                  QStringLiteral("1927"), QStringLiteral("4031")};
    return lost.contains(nativeCode);
}

void MySqlConnection::Disconnect()
{
    // Walks a copy, so that a Detach during Close cannot disturb the loop.
    const QList<Dataset*> open = datasets_;
    for (Dataset* d : open)
        d->Close();
    // The locks end with the session, and a later Reconnect must not take them again.
    locked_.clear();
    QSqlDatabase db = Database();
    if (db.isOpen())
        db.close();
}

// The names and columns are checked before any connection is made, so a bad list fails without
// touching the server.
bool MySqlConnection::CreateTable(const QString& table, const QList<DbColumn>& columns)
{
    error_.clear();
    if (!SqlName::IsValid(table)) {
        SetError(QStringLiteral("Nome di tabella non valido '%1'").arg(table));
        return false;
    }
    if (columns.isEmpty()) {
        SetError(QStringLiteral("La tabella '%1' non ha campi").arg(table));
        return false;
    }
    QStringList parts;
    QStringList keys;
    QStringList seen;
    for (const DbColumn& c : columns) {
        if (!SqlName::IsValid(c.name)) {
            SetError(QStringLiteral("Nome di campo non valido '%1'").arg(c.name));
            return false;
        }
        // MySQL compares column names without regard to case, so "Code" and "CODE" would collide.
        if (seen.contains(c.name, Qt::CaseInsensitive)) {
            SetError(QStringLiteral("Nome di campo ripetuto '%1'").arg(c.name));
            return false;
        }
        seen << c.name;
        QString err;
        const QString sql = ColumnSql(c, &err);
        if (sql.isEmpty()) {
            SetError(err);
            return false;
        }
        parts << sql;
        // An auto-increment column joins the key even when not marked as one, because MySQL
        // requires it to be indexed. Several key columns form one composite key, in list order.
        if (c.primaryKey || c.autoIncrement)
            keys << SqlName::Quote(c.name);
    }
    if (!keys.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QLatin1Char(',')));
    if (!IsConnected() && !Connect())
        return false;
    QSqlQuery q(Database());
    const QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2) ENGINE=InnoDB DEFAULT CHARSET=latin1")
                            .arg(SqlName::Quote(table), parts.join(QStringLiteral(", ")));
    if (!Exec(q, sql)) {
        SetError(ErrorText(q.lastError()));
        return false;
    }
    return true;
}

bool MySqlConnection::TableExists(const QString& table)
{
    error_.clear();
    if (!SqlName::IsValid(table)) {
        SetError(QStringLiteral("Nome di tabella non valido '%1'").arg(table));
        return false;
    }
    if (!IsConnected() && !Connect())
        return false;
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                             "AND TABLE_NAME = ?"));
    // Here the table name is data to compare with, so it is bound as a value and not quoted as an
    // identifier.
    q.addBindValue(table);
    if (!Exec(q) || !q.next()) {
        SetError(ErrorText(q.lastError()));
        return false;
    }
    return q.value(0).toInt() > 0;
}

// A second Attach of the same dataset changes nothing, so the list holds each one once.
void MySqlConnection::Attach(Dataset* dataset)
{
    if (!datasets_.contains(dataset))
        datasets_ << dataset;
}

void MySqlConnection::Detach(Dataset* dataset)
{
    datasets_.removeAll(dataset);
}

// Sends the whole of locked_ in one statement, because LOCK TABLES first releases whatever the
// session already holds: locking a second table alone would give up the first.
bool MySqlConnection::ApplyLocks(QString* error)
{
    QSqlQuery q(Database());
    bool ok;
    if (locked_.isEmpty()) {
        ok = Exec(q, QStringLiteral("UNLOCK TABLES"));
    } else {
        QStringList parts;
        for (const QString& t : locked_)
            parts << SqlName::Quote(t) + QStringLiteral(" WRITE");
        ok = Exec(q, QStringLiteral("LOCK TABLES ") + parts.join(QStringLiteral(", ")));
    }
    if (!ok && error)
        *error = ErrorText(q.lastError());
    return ok;
}

// Locks are not counted: a table already listed succeeds at once, and a single UnlockTable
// releases it.
bool MySqlConnection::LockTable(const QString& table, QString* error)
{
    if (locked_.contains(table, Qt::CaseInsensitive))
        return true;
    locked_ << table;
    if (ApplyLocks(error))
        return true;
    // A failed LOCK TABLES has released the locks held before: take them again.
    locked_.removeAll(table);
    // No error string is passed, so the caller keeps the reason of the first failure.
    ApplyLocks(nullptr);
    return false;
}

void MySqlConnection::UnlockTable(const QString& table)
{
    const qsizetype before = locked_.size();
    locked_.removeIf([&](const QString& t) { return t.compare(table, Qt::CaseInsensitive) == 0; });
    // With A and B locked, releasing A sends LOCK TABLES for B alone, which frees A; releasing the
    // last one sends UNLOCK TABLES. A closed session has no locks left to change.
    if (locked_.size() != before && IsConnected())
        ApplyLocks(nullptr);
}
