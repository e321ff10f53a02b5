/*
 * Holds rows of one MySQL table in memory and writes changes back one row at a time. Open reads
 * the columns, takes the table lock if asked and loads the rows; moves and Locate set current_
 * within rows_. Edit and Append start a separate pending_ row, AssignValue fills it, and Post
 * sends it and puts the stored row into rows_. With onDemand_ set, Locate searches on the server
 * and holds just the row found. Failures come back as false or an empty result, mostly with a text
 * in error_.
 */
#include "platform/Dataset.h"

#include "platform/Ansi.h"
#include "platform/Messages.h"
#include "platform/MySqlConnection.h"
#include "platform/SqlName.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <mysql.h>

#include <optional>

namespace {
const QString kClosed = QStringLiteral("Archivio non disponibile: il database MySQL non è collegato.");
const QString kNotEditing = QStringLiteral("La tabella non è in modifica né in inserimento");
const QString kReadOnly = QStringLiteral("Archivio in sola lettura: modifica non possibile");
const QString kEmpty = QStringLiteral("Operazione non possibile: l'archivio è vuoto");
const QString kChanged = QStringLiteral("Riga non trovata o modificata da un altro utente");

QVariant NullOf(DbType type)
{
    // The null carries the field's type, so a bound NULL is still typed for the driver.
    switch (type) {
    case DbType::Text: return QVariant(QMetaType::fromType<QString>());
    case DbType::Integer: return QVariant(QMetaType::fromType<qlonglong>());
    case DbType::Float: return QVariant(QMetaType::fromType<double>());
    case DbType::DateTime: return QVariant(QMetaType::fromType<QDateTime>());
    case DbType::Date: return QVariant(QMetaType::fromType<QDate>());
    }
    return {};
}

bool IsNull(const QVariant& v)
{
    // Covers both an unset variant, as Normalize returns for NULL, and a typed null, as NullOf
    // makes.
    return !v.isValid() || v.isNull();
}

// A value as it is bound to a statement: date-times as text, which the server reads as wall clock.
QVariant Bindable(DbType type, const QVariant& v)
{
    if (IsNull(v))
        return NullOf(type);
    if (type == DbType::DateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return v;
}

bool SameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls match whatever their types, which a plain comparison of an unset variant and a
    // typed null would not give.
    if (IsNull(a) || IsNull(b))
        return IsNull(a) && IsNull(b);
    return a == b;
}

// DATA_TYPE of information_schema.COLUMNS, in lower case, to the field type.
DbType TypeOf(const QString& t, bool* single)
{
    *single = t == QLatin1String("float");
    static const QStringList ints = {"tinyint", "smallint", "mediumint", "int", "integer", "bigint", "year", "bit"};
    static const QStringList floats = {"float", "double", "real", "decimal", "numeric"};
    if (ints.contains(t))
        return DbType::Integer;
    if (floats.contains(t))
        return DbType::Float;
    if (t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return DbType::DateTime;
    if (t == QLatin1String("date"))
        return DbType::Date;
    // Types not listed above, such as "time" or "blob", are handled as text.
    return DbType::Text;
}
// A date-time as the select list has the server write it, in UTC as the cursor keeps it.
std::optional<QDateTime> ServerDateTime(const QVariant& v)
{
    // Only a string can be in the server's written form; other variants are left to the general
    // conversion. This test also makes the cast of constData below valid.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    QDate date;
    QTime time;
    if (!DatasetField::ServerDateTime(*static_cast<const QString*>(v.constData()), &date, &time))
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}
}  // namespace

Dataset::Dataset(MySqlConnection& connection, const QString& table, const QList<DbColumn>& fields)
    : connection_(&connection), table_(table), declared_(fields), persistent_(true)
{
    // Paired with the Detach in the destructor. The declared fields are matched with the server's
    // columns only at Open.
    connection_->Attach(this);
}

Dataset::Dataset(MySqlConnection& connection, const QString& table)
    : connection_(&connection), table_(table), persistent_(false)
{
    // With no declared fields, ReadColumns takes the fields from the server's own columns.
    connection_->Attach(this);
}

Dataset::~Dataset()
{
    // connection_ is null after ConnectionGone, and then there is nothing to detach from. Close
    // comes first because it releases the table lock through the connection.
    if (connection_) {
        Close();
        connection_->Detach(this);
    }
}

void Dataset::ConnectionGone()
{
    // Close needs connection_ to give back a held table lock, so the pointer is cleared only
    // afterwards.
    Close();
    connection_ = nullptr;
}

void Dataset::ShowError() const
{
    Messages().Error(error_);
}

bool Dataset::Fail(const QString& text) const
{
    // Returning false lets callers record the text and leave in one statement. Const readers such
    // as Eof use it too.
    error_ = text;
    return false;
}

void Dataset::SetFieldError(const QString& text) const
{
    error_ = text;
}

bool Dataset::CheckActive() const
{
    return Active() || Fail(kClosed);
}

bool Dataset::CheckModify() const
{
    if (!CheckActive())
        return false;
    return !readOnly_ || Fail(kReadOnly);
}

void Dataset::DropPending()
{
    // Append left the old position in insertFrom_, and a dropped insert goes back to it. Anyone
    // who wants another position after an insert must set current_ after this call, as Post does.
    // Outside Edit and Insert the state stays as it is.
    if (state_ == State::Insert)
        current_ = insertFrom_;
    if (state_ == State::Edit || state_ == State::Insert)
        state_ = State::Browse;
    pending_.clear();
    assigned_.clear();
    pendingError_.clear();
    insertFrom_ = -1;
}

int Dataset::IndexOf(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DbType Dataset::ColumnType(int index) const
{
    // value() gives a default column for an index out of range, so the -1 of IndexOf does no harm
    // here.
    return columns_.value(index).type;
}
int Dataset::ColumnSize(int index) const
{
    // 0 for types other than text; AssignValue likewise cuts only where the length is above 0.
    return columns_.value(index).type == DbType::Text ? columns_.value(index).length : 0;
}

bool Dataset::ReadKeyRangeTexts(const QStringList& fields, std::optional<qint64> afterKey, int limit,
                                QStringList* texts)
{
    texts->clear();
    // The texts form one flat list: with two fields, the second field of the third row is at 2 * 2
    // + 1 = 5. The reservation stops at 65536 rows, so a huge limit does not claim memory
    // beforehand.
    texts->reserve(qsizetype(qBound(0, limit, 65536)) * fields.size());
    const qsizetype count = fields.size();
    const bool read = ReadKeyRangeTexts(fields, afterKey, limit, [texts, count](const QStringView* values) {
        for (qsizetype f = 0; f < count; ++f)
            texts->append(values[f].isNull() ? QString() : values[f].toString());
    });
    // The read may fail after some rows have been delivered; the caller gets no partial list.
    if (!read)
        texts->clear();
    return read;
}

bool Dataset::ReadKeyRangeTexts(const QStringList& fields, std::optional<qint64> afterKey, int limit,
                                const std::function<void(const QStringView* values)>& row)
{
    // The views given to row point into buffers that the next row overwrites, so a callback must
    // copy what it keeps. It must not run a statement on this connection either, as the result is
    // still being fetched. Rows already passed on are not taken back when the call ends in false.
    Begin();
    if (!CheckActive())
        return false;
    int key = -1;
    // The key column serves for both the range and the order, so there has to be exactly one.
    for (int i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].key)
            continue;
        if (key >= 0)
            return Fail(QStringLiteral("%1: a range of rows needs a table with one key field").arg(table_));
        key = i;
    }
    if (key < 0 || columns_[key].type != DbType::Integer)
        return Fail(QStringLiteral("%1: a range of rows as text needs one integer key field").arg(table_));
    QStringList select;
    for (const QString& name : fields) {
        const int index = IndexOf(name);
        if (index < 0)
            return Fail(QStringLiteral("%1: campo '%2' non trovato").arg(table_, name));
        if (columns_[index].type == DbType::Float)
            return Fail(QStringLiteral("%1: il campo '%2' non è letto come testo").arg(table_, name));
        select << SelectExpression(columns_[index]);
    }
    const QString keyName = SqlName::Quote(columns_[key].name);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QLatin1Char(',')), SqlName::Quote(table_));
    // The bound is exclusive, so the last key of one slice starts the next: with keys 3, 7 and 9,
    // after 3 and limit 1 the row with key 7 comes.
    if (afterKey)
        sql += QStringLiteral(" WHERE %1 > %2").arg(keyName).arg(*afterKey);
    // A negative limit becomes 0 and gives no rows.
    sql += QStringLiteral(" ORDER BY %1 LIMIT %2").arg(keyName).arg(qMax(0, limit));

    // The rows come as the text protocol gives them, through the client library on the driver's own
    // session: no value goes through a QVariant. Every row is fetched before returning, so the session
    // is free again for the next statement.
    // A session the server dropped, or one found lost before, is opened again first.
    if (!connection_->IsConnected() && !connection_->Reconnect())
        return Fail(connection_->LastError());
    // The driver's handle is an untyped variant, so its type name is checked before the cast. The
    // pointer belongs to the current session and has to be fetched again after a reconnect.
    auto clientOf = [this]() -> MYSQL* {
        const QSqlDatabase db = connection_->Database();
        const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
        const bool clientHandle = handle.isValid() && (qstrcmp(handle.typeName(), "MYSQL*") == 0 ||
                                                       qstrcmp(handle.typeName(), "st_mysql*") == 0);
        return clientHandle ? *static_cast<MYSQL* const*>(handle.constData()) : nullptr;
    };
    MYSQL* mysql = clientOf();
    if (!mysql) {
        // Without a client handle the statement runs through Qt only to obtain an error text; the
        // call fails in either case.
        QSqlQuery q(connection_->Database());
        q.exec(sql);
        return Fail(q.lastError().isValid() ? MySqlConnection::ErrorText(q.lastError())
                                            : QStringLiteral("Errore MySQL"));
    }
    QElapsedTimer took;
    took.start();
    // The error of the session; a lost session is closed, and one that stopped answering holds
    // reconnects off.
    auto serverError = [this, &mysql, &took] {
        // The text is copied before SessionLost, which may close the session it belongs to. mysql
        // is captured by reference, so after a reconnect the error is read from the new session.
        const QString text = QString::fromUtf8(mysql_error(mysql)).trimmed();
        const QString error = text.isEmpty() ? QStringLiteral("Errore MySQL") : text;
        if (MySqlConnection::IsConnectionLostCode(QString::number(mysql_errno(mysql))))
            connection_->SessionLost(error, took.elapsed());
        return Fail(error);
    };
    const QByteArray statement = sql.toUtf8();
    if (mysql_real_query(mysql, statement.constData(), statement.size()) != 0) {
        // Nothing was read yet: on a session the server dropped the statement is sent once more.
        const bool lost = MySqlConnection::IsConnectionLostCode(QString::number(mysql_errno(mysql)));
        // The error code was read above because the handle may no longer be valid once serverError
        // has reported the session lost.
        serverError();
        if (!lost || !connection_->Reconnect() || !(mysql = clientOf()))
            return false;
        Begin();
        // The time given to SessionLost then covers the second attempt alone.
        took.restart();
        if (mysql_real_query(mysql, statement.constData(), statement.size()) != 0)
            return serverError();
    }
    // Rows are streamed from the server, not stored by the client first. Until the last one is
    // fetched the session accepts no other statement.
    MYSQL_RES* result = mysql_use_result(mysql);
    if (!result)
        return serverError();
    const unsigned columns = mysql_num_fields(result);
    if (columns != unsigned(fields.size())) {
        // The rows are drained even though they are not wanted, to leave the session usable.
        while (mysql_fetch_row(result)) {
        }
        mysql_free_result(result);
        return Fail(QStringLiteral("Errore MySQL"));
    }
    // The session speaks UTF-8. One buffer per field, kept from row to row: a text in ASCII is
    // widened into it without a new allocation.
    QList<QString> buffers(columns);
    QList<QStringView> views(columns);
    while (MYSQL_ROW fetched = mysql_fetch_row(result)) {
        // The lengths belong to the row just fetched. They are needed because a value may contain
        // zero bytes.
        const unsigned long* lengths = mysql_fetch_lengths(result);
        for (unsigned j = 0; j < columns; ++j) {
            const char* bytes = fetched[j];
            if (!bytes) {
                // A null view stands for NULL, while the empty literal below gives a view that is
                // empty but not null; callers tell the two apart with isNull.
                views[j] = QStringView();
                continue;
            }
            const qsizetype length = qsizetype(lengths[j]);
            if (length == 0) {
                views[j] = QStringView(u"");
                continue;
            }
            QString& text = buffers[j];
            text.resize(length);
            QChar* out = text.data();
            bool wide = true;
            for (qsizetype i = 0; i < length; ++i) {
                const uchar c = uchar(bytes[i]);
                // The first byte outside ASCII ends the quick copy and the whole value is decoded
                // again. "Perù" is five bytes in UTF-8: the loop stops at the fourth and the text
                // ends up as four characters.
                if (c >= 0x80) {
                    wide = false;
                    break;
                }
                out[i] = QLatin1Char(char(c));
            }
            if (!wide)
                text = QString::fromUtf8(bytes, length);
            // The view is taken last, since both resize and the decoded text can move the buffer.
            views[j] = text;
        }
        row(views.constData());
    }
    // mysql_fetch_row returns null at the end of the rows and on an error alike; the error number
    // tells which it was.
    const bool failed = mysql_errno(mysql) != 0;
    mysql_free_result(result);
    if (failed) {
        // The error is the fetch's, kept by the session after the result is freed.
        return serverError();
    }
    return true;
}

QStringList Dataset::FieldNames() const
{
    QStringList names;
    for (const Column& c : columns_)
        names << c.name;
    return names;
}

bool Dataset::ReadColumns()
{
    // The server's columns are collected first. A dataset without declared fields takes them over;
    // otherwise each declared field is looked up among them, and the field order is that of the
    // declaration.
    QSqlQuery q(connection_->Database());
    q.prepare(
        QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, CHARACTER_SET_NAME, COLUMN_KEY, EXTRA "
                       "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                       "ORDER BY ORDINAL_POSITION"));
    q.addBindValue(table_);
    if (!connection_->Exec(q))
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    QList<Column> server;
    while (q.next()) {
        Column c;
        c.name = q.value(0).toString();
        const QString dataType = q.value(1).toString().toLower();
        c.type = TypeOf(dataType, &c.single);
        if (dataType == QLatin1String("varchar") || dataType == QLatin1String("char"))
            c.length = q.value(2).toInt();
        c.latin1 = q.value(3).toString().compare(QLatin1String("latin1"), Qt::CaseInsensitive) == 0;
        // Each column of a compound primary key is marked "PRI", so several columns can have key
        // set.
        c.key = q.value(4).toString() == QLatin1String("PRI");
        c.autoIncrement = q.value(5).toString().contains(QLatin1String("auto_increment"), Qt::CaseInsensitive);
        server << c;
    }
    // information_schema answers with no rows for an unknown table, not with an error, so the
    // message is made here.
    if (server.isEmpty())
        return Fail(
            QStringLiteral("Table '%1.%2' doesn't exist").arg(QLatin1String(MySqlConnection::DatabaseName), table_));

    columns_.clear();
    if (!persistent_) {
        for (const Column& c : server) {
            // Only names that the identifier pattern accepts can be fields.
            if (SqlName::IsValid(c.name))
                columns_ << c;
        }
        return true;
    }
    // One declared key or auto-increment field is enough to make the declaration decide all key
    // flags. If none is declared, the server's primary key stands.
    bool declaredKey = false;
    for (const DbColumn& d : declared_)
        declaredKey = declaredKey || d.primaryKey || d.autoIncrement;
    for (const DbColumn& d : declared_) {
        if (!SqlName::IsValid(d.name))
            return Fail(QStringLiteral("Nome di campo non valido '%1'").arg(d.name));
        const Column* found = nullptr;
        for (const Column& s : server)
            if (s.name.compare(d.name, Qt::CaseInsensitive) == 0)
                found = &s;
        if (!found)
            return Fail(QStringLiteral("%1: campo '%2' non trovato").arg(table_, d.name));
        // Compared with the fields taken so far, ignoring case as IndexOf does; a second field of
        // the same name could never be reached by name.
        for (const Column& c : columns_)
            if (c.name.compare(d.name, Qt::CaseInsensitive) == 0)
                return Fail(QStringLiteral("%1: nome di campo ripetuto '%2'").arg(table_, d.name));
        Column c = *found;
        c.name = d.name;
        c.type = d.type;
        // The smaller length wins: 30 on the server and 20 declared gives 20. Where the server
        // gives no length, the declared one is used.
        if (d.type == DbType::Text && d.length > 0)
            c.length = c.length > 0 ? qMin(c.length, d.length) : d.length;
        if (d.type != DbType::Text)
            c.length = 0;
        c.single = c.single && d.type == DbType::Float;
        if (declaredKey)
            c.key = d.primaryKey || d.autoIncrement;
        c.autoIncrement = found->autoIncrement;
        columns_ << c;
    }
    return true;
}

QString Dataset::SelectExpression(const Column& c)
{
    // Date-times come as text: the driver would make local QDateTimes, invalid in a skipped hour.
    if (c.type == DbType::DateTime)
        return QStringLiteral("DATE_FORMAT(%1, '%Y-%m-%d %H:%i:%s')").arg(SqlName::Quote(c.name));
    return SqlName::Quote(c.name);
}

QString Dataset::SelectList() const
{
    // The expressions follow the order of columns_, and ReadRow relies on that to match values to
    // columns by position.
    QStringList names;
    for (const Column& c : columns_)
        names << SelectExpression(c);
    return names.join(QLatin1Char(','));
}

QString Dataset::OrderBy() const
{
    QStringList keys;
    for (const Column& c : columns_)
        if (c.key)
            keys << SqlName::Quote(c.name);
    // Without a key there is no ORDER BY and the server may return the rows in any order; Refresh
    // then does not look for its old row by key.
    return keys.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + keys.join(QLatin1Char(','));
}

QVariant Dataset::Normalize(const Column& c, const QVariant& v) const
{
    // NULL becomes an unset variant, the form rows_ uses for it. A value that cannot be converted
    // ends up the same way.
    if (IsNull(v))
        return {};
    // The common cases without the general conversion, which gives the same values.
    if (c.type == DbType::Text && v.typeId() == QMetaType::QString)
        return v;
    if (c.type == DbType::DateTime)
        if (auto dt = ServerDateTime(v))
            return *dt;
    QVariant out;
    QString error;
    if (!DatasetField::Convert(c.type, v, &out, &error))
        return {};
    // A FLOAT column widened to double shows digits it never had: 0.1 arrives as
    // 0.100000001490116. Six significant digits bring it back to 0.1.
    if (c.single && !IsNull(out))
        out = QString::number(out.toDouble(), 'g', 6).toDouble();
    return out;
}

QVariantList Dataset::ReadRow(const QSqlQuery& q) const
{
    QVariantList row;
    for (int i = 0; i < columns_.size(); ++i)
        row.append(Normalize(columns_[i], q.value(i)));
    return row;
}

bool Dataset::SessionRestored(const QSqlError& error)
{
    // True only if the session was lost and is open again. An ordinary SQL error gives false
    // without a reconnect, so callers do not repeat a faulty statement. After true, a new
    // QSqlQuery on the reopened database is needed.
    return connection_ && (!connection_->IsConnected() || MySqlConnection::IsConnectionLost(error)) &&
           connection_->Reconnect();
}

bool Dataset::LoadRows()
{
    if (onDemand_) {
        // The row held is read again; no other.
        QVariantList row;
        const bool held = current_ >= 0 && current_ < rows_.size() && KeysAreIntegers();
        const bool found = held && ReReadRow(rows_[current_], &row);
        // A failed read keeps the held row and reports the error. A row that no longer exists is
        // no failure: rows_ becomes empty and the load succeeds.
        if (held && !found && Failed())
            return false;
        rows_.clear();
        if (found)
            rows_ << row;
        return true;
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3").arg(SelectList(), SqlName::Quote(table_), OrderBy());
    QSqlQuery q(connection_->Database());
    q.setForwardOnly(true);
    // A session the server dropped is opened again and the read repeated once.
    if (!connection_->Exec(q, sql) && SessionRestored(q.lastError())) {
        q = QSqlQuery(connection_->Database());
        q.setForwardOnly(true);
        connection_->Exec(q, sql);
    }
    if (q.lastError().isValid())
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    // Rows are gathered apart and replace rows_ only when the read is complete, so an error
    // halfway leaves the old rows in place.
    QList<QVariantList> rows;
    while (q.next())
        rows << ReadRow(q);
    if (q.lastError().isValid())
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    rows_ = rows;
    return true;
}

bool Dataset::Open()
{
    Begin();
    // Opening an open dataset succeeds without reading anything again.
    if (Active())
        return true;
    if (!connection_)
        return Fail(QStringLiteral("La tabella non è collegata al database"));
    // The table name is put into the SQL text, where it cannot be bound as a value, so it must
    // pass the name pattern first.
    if (!SqlName::IsValid(table_))
        return Fail(QStringLiteral("Nome di tabella non valido '%1'").arg(table_));
    if (persistent_ && declared_.isEmpty())
        return Fail(QStringLiteral("%1: nessun campo").arg(table_));
    if (!connection_->IsConnected() && !connection_->Connect())
        return Fail(connection_->LastError());
    if (!ReadColumns())
        return false;
    // The lock comes before the rows are read, so that no other session changes them between the
    // read and the lock.
    if (exclusive_) {
        QString error;
        if (!connection_->LockTable(table_, &error))
            return Fail(error);
        locked_ = true;
    }
    if (!LoadRows()) {
        // A dataset that did not open must not go on holding the lock.
        if (locked_) {
            connection_->UnlockTable(table_);
            locked_ = false;
        }
        return false;
    }
    state_ = State::Browse;
    // current_ is -1 exactly when there is no row; otherwise the dataset starts on the first.
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    return true;
}

bool Dataset::Close()
{
    Begin();
    // The pending row is discarded, not posted. Closing an inactive dataset is harmless, and the
    // destructor depends on that.
    DropPending();
    if (locked_ && connection_)
        connection_->UnlockTable(table_);
    locked_ = false;
    state_ = State::Inactive;
    rows_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    return true;
}

bool Dataset::Refresh()
{
    Begin();
    if (!CheckActive())
        return false;
    // Dropping comes first, as it brings current_ back from an unfinished insert before the row is
    // copied. The copy is needed because LoadRows replaces rows_.
    DropPending();
    QVariantList keep = current_ >= 0 ? rows_[current_] : QVariantList();
    const int old = current_;
    if (!LoadRows())
        return false;
    current_ = -1;
    // The old row is looked for by its key values, since its index may have shifted.
    if (!keep.isEmpty() && !OrderBy().isEmpty()) {
        for (int r = 0; r < rows_.size() && current_ < 0; ++r) {
            bool same = true;
            for (int i = 0; i < columns_.size(); ++i)
                if (columns_[i].key && !SameValue(rows_[r][i], keep[i]))
                    same = false;
            if (same)
                current_ = r;
        }
    }
    // If the row is gone, the nearest index is used: old index 5 with four rows left gives 3.
    if (current_ < 0 && !rows_.isEmpty())
        current_ = qBound(0, old, int(rows_.size()) - 1);
    eof_ = bof_ = rows_.isEmpty();
    return true;
}

bool Dataset::First()
{
    Begin();
    if (!CheckActive())
        return false;
    DropPending();
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    return true;
}

bool Dataset::Next()
{
    Begin();
    if (!CheckActive())
        return false;
    // Moving on discards an unposted row; Post has to be called before.
    DropPending();
    bof_ = false;
    // On the last row current_ stays and only eof_ changes. With three rows the third Next sets
    // eof_ while fields still read the third row.
    if (current_ + 1 < rows_.size())
        ++current_;
    else
        eof_ = true;
    return true;
}

bool Dataset::Eof() const
{
    if (!Active()) {
        Fail(kClosed);
        // A closed dataset reports its end, so a loop that runs until Eof stops.
        return true;
    }
    return eof_ || rows_.isEmpty();
}

bool Dataset::Bof() const
{
    if (!Active()) {
        Fail(kClosed);
        return true;
    }
    return bof_ || rows_.isEmpty();
}

int Dataset::RecordCount() const
{
    if (!Active()) {
        Fail(kClosed);
        return 0;
    }
    return int(rows_.size());
}

int Dataset::RecNo() const
{
    // Counted from 1; 0 means no current row or a closed dataset.
    return Active() && current_ >= 0 ? current_ + 1 : 0;
}

bool Dataset::Locate(const QString& field, const QVariant& value, int options)
{
    Begin();
    if (!CheckActive())
        return false;
    const int index = IndexOf(field);
    if (index < 0)
        return Fail(QStringLiteral("%1: campo '%2' non trovato").arg(table_, field));
    // The pending row is dropped even if the search then finds nothing. Without a match in memory
    // the position does not move.
    DropPending();
    const Column& c = columns_[index];
    // PartialKey makes any type compare as text, so key 12 finds the integer 1234.
    const bool textual = c.type == DbType::Text || (options & PartialKey);
    QVariant key;
    QString error;
    if (textual) {
        DatasetField::Convert(DbType::Text, value, &key, &error);
    } else if (!DatasetField::Convert(c.type, value, &key, &error)) {
        return false;  // a value that the field cannot hold matches no row
    }
    if (onDemand_)
        return LocateOnServer(index, key, options);
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < rows_.size(); ++r) {
        const QVariant& v = rows_[r][index];
        bool match;
        // A null key matches only null values.
        if (IsNull(key)) {
            match = IsNull(v);
        } else if (textual) {
            QVariant text;
            DatasetField::Convert(DbType::Text, v, &text, &error);
            // A null field is compared as an empty text.
            const QString s = IsNull(text) ? QString() : text.toString();
            match = (options & PartialKey) ? s.startsWith(key.toString(), cs) : s.compare(key.toString(), cs) == 0;
        } else {
            match = SameValue(v, key);
        }
        if (match) {
            current_ = r;
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

bool Dataset::Edit()
{
    Begin();
    if (!CheckModify())
        return false;
    // A second Edit keeps the values already assigned.
    if (state_ == State::Edit || state_ == State::Insert)
        return true;
    // With no row to edit, a new one is started, so the state becomes Insert.
    if (rows_.isEmpty())
        return Append();
    // The edit works on a copy. rows_ keeps the values as read, which Post needs to find the row
    // on the server. assigned_ notes which columns the UPDATE will set.
    pending_ = rows_[current_];
    assigned_ = QList<bool>(columns_.size(), false);
    pendingError_.clear();
    state_ = State::Edit;
    return true;
}

bool Dataset::Append()
{
    Begin();
    if (!CheckModify())
        return false;
    DropPending();
    // Must follow DropPending, which restores current_ from an earlier insert and then resets
    // insertFrom_ to -1.
    insertFrom_ = current_;
    // All values start as null. Columns never assigned are left out of the INSERT, so the server
    // fills in their defaults.
    pending_ = QVariantList(columns_.size());
    assigned_ = QList<bool>(columns_.size(), false);
    pendingError_.clear();
    state_ = State::Insert;
    eof_ = true;
    return true;
}

void Dataset::Cancel()
{
    Begin();
    DropPending();
}

QVariant Dataset::ReadValue(int index) const
{
    if (!Active()) {
        Fail(kClosed);
        return {};
    }
    if (index < 0 || index >= columns_.size())
        return {};
    // While editing, readers see the pending values, not those in rows_.
    if (state_ == State::Edit || state_ == State::Insert)
        return pending_.value(index);
    if (current_ < 0)
        return {};
    return rows_[current_].value(index);
}

bool Dataset::AssignValue(int index, const QVariant& value)
{
    if (!Active())
        return Fail(kClosed);
    if (state_ != State::Edit && state_ != State::Insert)
        return Fail(kNotEditing);
    if (index < 0 || index >= columns_.size())
        return false;
    const Column& c = columns_[index];
    QVariant v;
    QString error;
    if (!DatasetField::Convert(c.type, value, &v, &error)) {
        // The first failed assignment is remembered and makes Post refuse the row, so a caller
        // that ignores this result does not store it half filled.
        if (pendingError_.isEmpty())
            pendingError_ = error;
        return Fail(error);
    }
    if (c.type == DbType::Text && !IsNull(v)) {
        QString s = v.toString();
        // The round trip shows at once what the column can hold: a character without a
        // Windows-1252 byte, such as "Ω", reads back as "?".
        if (c.latin1)
            s = Ansi::Decode(Ansi::Encode(s));
        // Cut here to the field length: "ABCDEF" in a field of 4 becomes "ABCD".
        if (c.length > 0 && s.size() > c.length)
            s.truncate(c.length);
        v = s;
    }
    pending_[index] = v;
    assigned_[index] = true;
    return true;
}

DatasetField Dataset::FieldByName(const QString& name)
{
    if (!Active()) {
        Fail(kClosed);
        return {};
    }
    const int index = IndexOf(name);
    if (index < 0) {
        const QString error = QStringLiteral("%1: campo '%2' non trovato").arg(table_, name);
        // An unknown name while editing counts as a failed assignment, so Post will not write the
        // row without that value.
        if ((state_ == State::Edit || state_ == State::Insert) && pendingError_.isEmpty())
            pendingError_ = error;
        Fail(error);
        return {};
    }
    return DatasetField(this, index);
}

bool Dataset::Identity(const QVariantList& row, QString* where, QVariantList* binds) const
{
    QStringList parts;
    binds->clear();
    bool keyed = false;
    // With a key, the key columns alone identify the row. Without one, the columns other than
    // Float do, as an exact match on floating values is unreliable; rows alike in those columns
    // are not told apart, and the callers' LIMIT 1 touches one of them.
    for (const Column& c : columns_)
        keyed = keyed || c.key;
    for (int i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        if (keyed ? !c.key : (c.type == DbType::Float))
            continue;
        // The operator <=> also matches NULL with NULL, where = would find nothing. The values are
        // added in the order of the marks.
        parts << SqlName::Quote(c.name) + QStringLiteral(" <=> ?");
        *binds << Bindable(c.type, row[i]);
    }
    if (parts.isEmpty())
        return Fail(QStringLiteral("%1: no field identifies a row").arg(table_));
    *where = parts.join(QStringLiteral(" AND "));
    return true;
}

bool Dataset::ReReadRow(const QVariantList& keyRow, QVariantList* row)
{
    QString where;
    QVariantList binds;
    if (!Identity(keyRow, &where, &binds))
        return false;
    QSqlQuery q(connection_->Database());
    q.setForwardOnly(true);
    if (!Prepare(q,
                 QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(SelectList(), SqlName::Quote(table_), where)))
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    for (const QVariant& b : binds)
        q.addBindValue(b);
    if (!connection_->Exec(q))
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    // False without an error text means that no such row exists; the failures above do set one.
    if (!q.next())
        return false;
    *row = ReadRow(q);
    return true;
}

bool Dataset::KeysAreIntegers() const
{
    bool any = false;
    for (const Column& c : columns_) {
        if (!c.key)
            continue;
        if (c.type != DbType::Integer)
            return false;
        any = true;
    }
    // False also for a table without any key.
    return any;
}

int Dataset::SortedPosition(const QVariantList& row) const
{
    // The server's sort order for other key types is not reproduced here, so such a row goes to
    // the end.
    if (!KeysAreIntegers())
        return int(rows_.size());
    auto less = [&](const QVariantList& a, const QVariantList& b) {
        for (int i = 0; i < columns_.size(); ++i) {
            if (!columns_[i].key)
                continue;
            const qint64 x = a[i].toLongLong();
            const qint64 y = b[i].toLongLong();
            if (x != y)
                return x < y;
        }
        return false;
    };
    // The search runs from the end, where a new highest key stops at once. With keys 1, 4 and 9, a
    // row with key 6 gets position 2.
    int pos = int(rows_.size());
    while (pos > 0 && less(row, rows_[pos - 1]))
        --pos;
    return pos;
}

bool Dataset::Prepare(QSqlQuery& q, const QString& sql)
{
    // Nothing has run when the prepare fails: on a session the server dropped it is tried again.
    QElapsedTimer took;
    took.start();
    if (q.prepare(sql))
        return true;
    // The connection is told of the failure and how long it took before the session is tested and
    // perhaps reopened.
    connection_->StatementFailed(q.lastError(), took.elapsed());
    if (!SessionRestored(q.lastError()))
        return false;
    // q is replaced by a query on the reopened session, so callers bind their values only after
    // Prepare.
    q = QSqlQuery(connection_->Database());
    return q.prepare(sql);
}

bool Dataset::Post()
{
    Begin();
    if (!CheckActive())
        return false;
    // With nothing pending, Post succeeds and does nothing.
    if (state_ == State::Browse)
        return true;
    // A failed Post drops the pending row.
    auto abandon = [this](QString error) {
        // The text is taken by value because DropPending clears pendingError_, which one caller
        // passes in.
        DropPending();
        return Fail(error);
    };
    if (!pendingError_.isEmpty())
        return abandon(pendingError_);
    QSqlQuery q(connection_->Database());
    QStringList names;
    QVariantList values;
    // Only assigned columns are sent; in an edit the others keep what the server has now, even if
    // it changed since the read.
    for (int i = 0; i < columns_.size(); ++i) {
        if (!assigned_[i])
            continue;
        names << SqlName::Quote(columns_[i].name);
        values << Bindable(columns_[i].type, pending_[i]);
    }

    if (state_ == State::Insert) {
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        // If nothing was assigned both lists are empty, which MySQL accepts as a row of defaults.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(SqlName::Quote(table_), names.join(QLatin1Char(',')),
                                     marks.join(QLatin1Char(',')));
        if (!Prepare(q, sql))
            return abandon(MySqlConnection::ErrorText(q.lastError()));
        for (const QVariant& v : values)
            q.addBindValue(v);
        // Not repeated here after a lost session, unlike the read in LoadRows: the server may
        // already have stored the row.
        if (!connection_->Exec(q))
            return abandon(MySqlConnection::ErrorText(q.lastError()));
        QVariantList row = pending_;
        for (int i = 0; i < columns_.size(); ++i) {
            // The number the server gave is filled in only where the caller set none. The read
            // below needs it to find the new row.
            if (columns_[i].autoIncrement && !assigned_[i] && q.lastInsertId().isValid())
                row[i] = QVariant::fromValue<qlonglong>(q.lastInsertId().toLongLong());
        }
        QVariantList stored;
        // The row is read again to pick up defaults and values the server changed. If that fails,
        // the row as sent is kept.
        if (KeysAreIntegers() && ReReadRow(row, &stored))
            row = stored;
        // The row is stored by now, so an error from reading it back must not make the Post look
        // failed.
        error_.clear();
        // An on-demand dataset holds the new row alone.
        if (onDemand_)
            rows_.clear();
        const int pos = SortedPosition(row);
        rows_.insert(pos, row);
        DropPending();
        // Set after DropPending, which would put the position back to where the insert began.
        current_ = pos;
        eof_ = bof_ = false;
        return true;
    }

    // Edit.
    if (names.isEmpty()) {
        DropPending();
        return true;
    }
    QString where;
    QVariantList binds;
    // The old values identify the row, so it is found even when the edit changes its key.
    if (!Identity(rows_[current_], &where, &binds))
        return abandon(error_);
    QStringList sets;
    for (const QString& n : names)
        sets << n + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 LIMIT 1")
                            .arg(SqlName::Quote(table_), sets.join(QLatin1Char(',')), where);
    if (!Prepare(q, sql))
        return abandon(MySqlConnection::ErrorText(q.lastError()));
    // Marks are filled by position: first the SET values, then those of the WHERE clause.
    for (const QVariant& v : values)
        q.addBindValue(v);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!connection_->Exec(q))
        return abandon(MySqlConnection::ErrorText(q.lastError()));
    if (q.numRowsAffected() < 1)
        return abandon(kChanged);
    QVariantList row = pending_;
    QVariantList stored;
    // pending_ already holds a changed key, so this finds the row under its new one.
    if (KeysAreIntegers() && ReReadRow(row, &stored))
        row = stored;
    error_.clear();
    rows_[current_] = row;
    DropPending();
    return true;
}

bool Dataset::Delete()
{
    Begin();
    if (!CheckModify())
        return false;
    // A row not yet posted exists only here; dropping it is the whole delete.
    if (state_ == State::Insert) {
        DropPending();
        return true;
    }
    DropPending();
    if (rows_.isEmpty())
        return Fail(kEmpty);
    QString where;
    QVariantList binds;
    if (!Identity(rows_[current_], &where, &binds))
        return false;
    QSqlQuery q(connection_->Database());
    if (!Prepare(q, QStringLiteral("DELETE FROM %1 WHERE %2 LIMIT 1").arg(SqlName::Quote(table_), where)))
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!connection_->Exec(q))
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    // No row matched, so it was removed or its identifying values changed since it was read.
    if (q.numRowsAffected() < 1)
        return Fail(kChanged);
    rows_.removeAt(current_);
    // The index now points to the row that followed. After deleting the last of three rows it goes
    // from 2 to 1, and after the only row to -1.
    if (current_ >= rows_.size())
        current_ = int(rows_.size()) - 1;
    eof_ = bof_ = rows_.isEmpty();
    return true;
}

bool Dataset::EmptyTable()
{
    Begin();
    if (readOnly_)
        return Fail(kReadOnly);
    if (!connection_)
        return Fail(QStringLiteral("La tabella non è collegata al database"));
    // Checked here as well as in Open, because this call also works on a dataset that is not open.
    if (!SqlName::IsValid(table_))
        return Fail(QStringLiteral("Nome di tabella non valido '%1'").arg(table_));
    if (!connection_->IsConnected() && !connection_->Reconnect())
        return Fail(connection_->LastError());
    DropPending();
    QSqlQuery q(connection_->Database());
    if (!connection_->Exec(q, QStringLiteral("DELETE FROM %1").arg(SqlName::Quote(table_))))
        return Fail(MySqlConnection::ErrorText(q.lastError()));
    rows_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    return true;
}

int Dataset::KeyIndex() const
{
    int key = -1;
    for (int i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].key)
            continue;
        if (key >= 0)
            return -1;
        key = i;
    }
    // -1 stands for no key, a compound key or one that is not an integer.
    return key >= 0 && columns_[key].type == DbType::Integer ? key : -1;
}

bool Dataset::HoldRow(qint64 key)
{
    const int k = KeyIndex();
    // Only the key is filled in. Identity reads nothing else from a keyed row, so the rest may
    // stay null. KeyIndex must have found a key, which LocateOnServer checks before calling.
    QVariantList keyRow(columns_.size());
    keyRow[k] = QVariant::fromValue<qlonglong>(key);
    QVariantList row;
    // If the row is missing or the read fails, the row held so far stays.
    if (!ReReadRow(keyRow, &row))
        return false;
    rows_ = {row};
    current_ = 0;
    eof_ = bof_ = false;
    return true;
}

bool Dataset::LocateOnServer(int index, const QVariant& key, int options)
{
    const int k = KeyIndex();
    if (k < 0)
        return Fail(QStringLiteral("%1: a table read on demand needs one integer key field").arg(table_));
    const Column& c = columns_[index];
    // A search for a whole key value needs one SELECT; other fields and partial keys go through
    // the table in slices below.
    if (index == k && !(options & PartialKey)) {
        if (IsNull(key))
            return false;  // a key is never null
        return HoldRow(key.toLongLong());
    }
    // Texts, and integers, which the server writes in decimal as the field gives them as text.
    if (c.type != DbType::Text && c.type != DbType::Integer)
        return Fail(QStringLiteral("%1: il campo '%2' non si può cercare in una tabella letta a richiesta")
                        .arg(table_, c.name));
    const bool textual = c.type == DbType::Text || (options & PartialKey);
    // The first row in key order whose value matches, as Locate compares in memory.
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString wanted = IsNull(key) ? QString() : key.toString();
    // With 45000 rows and no match there are three reads of 20000, 20000 and 5000 rows; the short
    // one marks the end of the table.
    constexpr int kSlice = 20000;
    std::optional<qint64> after;
    std::optional<qint64> found;
    for (;;) {
        int rows = 0;
        qint64 last = 0;
        const bool read = ReadKeyRangeTexts({columns_[k].name, c.name}, after, kSlice, [&](const QStringView* v) {
            ++rows;
            last = v[0].toLongLong();
            // The rest of the slice still arrives after a match, but the first match in key order
            // stands.
            if (found)
                return;
            bool match;
            if (IsNull(key))
                match = v[1].isNull();
            else if (!textual)
                match = !v[1].isNull() && v[1].toLongLong() == key.toLongLong();
            else if (options & PartialKey)
                match = v[1].startsWith(wanted, cs);
            else
                match = v[1].compare(wanted, cs) == 0;
            if (match)
                found = last;
        });
        if (!read)
            return false;
        if (found || rows < kSlice)
            break;
        after = last;
    }
    // The slices carry only the key and the searched field, so the full row is read now. If it was
    // deleted in the meantime, the result is false.
    return found && HoldRow(*found);
}

std::optional<qint64> Dataset::CountRows()
{
    Begin();
    if (!CheckActive())
        return std::nullopt;
    // Counts on the server, whereas RecordCount gives the rows held, which on demand is not the
    // whole table. An empty result means failure and is distinct from a count of 0.
    QSqlQuery q(connection_->Database());
    q.setForwardOnly(true);
    if (!Prepare(q, QStringLiteral("SELECT COUNT(*) FROM %1").arg(SqlName::Quote(table_)))) {
        Fail(MySqlConnection::ErrorText(q.lastError()));
        return std::nullopt;
    }
    if (!connection_->Exec(q) || !q.next()) {
        Fail(MySqlConnection::ErrorText(q.lastError()));
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}
