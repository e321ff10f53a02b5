#pragma once
// A table cursor on a MySqlConnection, in place of the Windows table dataset on persistent fields.
//
//   Dataset t(connection, "produttori", {DbColumn::AutoIncrement("num_prod"), DbColumn::Text("cod_prod", 6), ...});
//   t.SetExclusive(true);
//   if (!t.Open()) { Messages().Error(t.LastError()); return; }
//   t.First();
//   if (t.Locate("cod_prod", code, Dataset::CaseInsensitive)) { t.Edit(); ... } else { t.Append(); ... }
//   t.FieldByName("nome_prod").SetAsString(name);
//   if (!t.Post()) { t.ShowError(); return; }
//   for (t.First(); !t.Eof(); t.Next()) list << t.FieldByName("cod_prod").AsString();
//
// Open reads the whole table, in the order of its key, into memory; every cursor operation works on
// that copy, and Post, Delete and EmptyTable write through to the server at once (each statement with
// bound values; table and field names come only from the code and are checked by SqlName). Refresh
// reads the table again. Opening while the connection is closed connects it first. A table read on
// demand (SetRowsOnDemand) holds one row at most instead.
//
// Fields. With a field list (the persistent fields) the table must have those columns (any order, more
// allowed); their declared types decide the conversions (DatasetField.h). Without one, every column of
// the table is a field, typed as the server reports it.
//
// Row identity (which row Post and Delete change): the key fields of the field list (primaryKey or
// autoIncrement); with none declared, the table's primary key; a table with neither is matched on all
// its fields but the floating-point ones, first match only (LIMIT 1).
//
// Exclusive mode: Open takes LOCK TABLES ... WRITE for the table, kept by the connection together with
// the other tables opened exclusively on it; Close releases it. While any table is locked the session
// can use only the locked tables (MySQL rule): open all tables of a connection exclusively, or none, and
// create tables before. A lock that another client holds is waited for (MySqlConnection::DefaultLockWaitSeconds, 1 s),
// then Open fails.
//
// Errors. Nothing is thrown. Every operation clears LastError() when it starts and returns false when it
// fails (Locate: false also when nothing matches; Failed() tells an error from "not found"), keeping the
// text: the server's message or the Windows layer's ("Archivio non disponibile: il database MySQL non
// è collegato.", "La tabella non è in modifica né in inserimento", "<table>: campo 'x' non trovato",
// ...). The caller shows it with ShowError() (Messages().Error) and ends its command, as the Windows
// program's exception did.
// A failed Post leaves the table unchanged and the cursor in browse state with the pending row dropped.
// Moving (First, Next, Locate, Refresh, Close) while a row is pending drops it instead of posting it.
// GUI thread only.
#include "platform/DatasetField.h"
#include "platform/DbColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QSqlError;
class QSqlQuery;

class MySqlConnection;
class QSqlQuery;

class Dataset {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { NoLocateOptions = 0, CaseInsensitive = 1, PartialKey = 2 };

    Dataset(MySqlConnection& connection, const QString& table, const QList<DbColumn>& fields);
    Dataset(MySqlConnection& connection, const QString& table);
    ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Take effect at the next Open.
    void SetExclusive(bool on) { exclusive_ = on; }
    // Rows on demand, for a large table reached one row at a time (takes effect at the next Open):
    // Open and Refresh read no other row than the one held, and the cursor holds at most one row,
    // the one the last Locate found or the last Post stored. Locate asks the server: on the integer
    // key field with one statement, on a text field a slice of rows at a time with only the key and
    // that field; the match is the one the whole table in memory would give. First, Next, Eof and
    // RecordCount see the row held only; CountRows counts the table.
    void SetRowsOnDemand(bool on) { onDemand_ = on; }
    bool RowsOnDemand() const { return onDemand_; }
    // The rows of the table on the server (open table); nothing on an error.
    std::optional<qint64> CountRows();
    bool CanModify() const { return Active() && !readOnly_; }

    bool Open();
    bool Close();
    bool Active() const { return state_ != State::Inactive; }
    State GetState() const { return state_; }
    bool Refresh();

    bool First();
    bool Next();
    // True on an empty table and after Next on the last row (closed: true, with the error).
    bool Eof() const;
    int RecordCount() const;  // closed: 0, with the error

    // The first row, from the first row on, whose field equals the value (converted to the field's
    // type; CaseInsensitive and PartialKey compare texts). Found: the cursor moves there and true;
    // not found: the cursor stays and false.
    bool Locate(const QString& field, const QVariant& value, int options = NoLocateOptions);

    bool Edit();        // the current row becomes pending; on an empty table Append
    bool Append();      // a new pending row, every field null; the server numbers an unassigned auto-increment
    bool Post();        // stores the pending row; the cursor stays on it (a new row takes its key's place)
    void Cancel();      // drops the pending row
    bool Delete();      // deletes the current row; the cursor goes to the next row (or the new last)
    bool EmptyTable();  // deletes every row (also on a closed table)

    DatasetField FieldByName(const QString& name);  // missing: an invalid field and the error

    // A few fields of up to limit rows read again from the server, in key order: the rows whose key
    // is above afterKey, or from the first row without it. The rows held in memory and the cursor stay
    // as they are. Needs an open table with one integer key field. The rows are read as the server
    // writes them, for text, integer, date and date-time fields only: texts, integers in decimal, dates
    // "yyyy-mm-dd", date-times "yyyy-mm-dd hh:mm:ss"; a null value is a null QString. afterKey and
    // limit are written into the statement as numbers. Row r's field f is texts[r * fields.size() + f].
    bool ReadKeyRangeTexts(const QStringList& fields, std::optional<qint64> afterKey, int limit, QStringList* texts);
    // The same read handing each row to row as it comes, values[f] the text of field f: a null view
    // for a null value, a view with data for every other (the empty text too). The views are valid
    // during the call only. row is not called after an error (the rows before it were handed over).
    bool ReadKeyRangeTexts(const QStringList& fields, std::optional<qint64> afterKey, int limit,
                           const std::function<void(const QStringView* values)>& row);

    QString LastError() const { return error_; }
    bool Failed() const { return !error_.isEmpty(); }
    void ShowError() const;

private:
    friend class DatasetField;
    friend class MySqlConnection;
    friend class DatasetTestAccess;

    struct Column {
        QString name;
        DbType type = DbType::Text;
        int length = 0;
        bool key = false;
        bool autoIncrement = false;
        bool latin1 = false;
        bool single = false;  // FLOAT column: values kept at 6 significant digits, as the server shows them
    };

    // For DatasetField.
    DbType ColumnType(int index) const;
    int ColumnSize(int index) const;
    QVariant ReadValue(int index) const;
    bool AssignValue(int index, const QVariant& value);
    void SetFieldError(const QString& text) const;
    // For MySqlConnection.
    void ConnectionGone();

    // For tests.
    bool Bof() const;
    int RecNo() const;  // 1-based; 0 on an empty or closed table
    QStringList FieldNames() const;

    void Begin() const { error_.clear(); }
    bool Fail(const QString& text) const;
    bool CheckActive() const;
    bool CheckModify() const;
    void DropPending();
    bool ReadColumns();
    QString SelectList() const;
    static QString SelectExpression(const Column& c);
    QString OrderBy() const;
    QVariant Normalize(const Column& c, const QVariant& v) const;
    QVariantList ReadRow(const QSqlQuery& q) const;
    bool Identity(const QVariantList& row, QString* where, QVariantList* binds) const;
    bool ReReadRow(const QVariantList& keyRow, QVariantList* row);
    bool KeysAreIntegers() const;
    int SortedPosition(const QVariantList& row) const;
    bool LoadRows();
    // Locate on the server, for a table read on demand.
    bool LocateOnServer(int index, const QVariant& key, int options);
    int KeyIndex() const;
    // The row whose integer key is key, read into the cursor as its only row; false when none has it.
    bool HoldRow(qint64 key);
    // The session opened again when the error says the server dropped it.
    bool SessionRestored(const QSqlError& error);
    // Prepares the statement, once more on a new session when the server dropped the old one.
    bool Prepare(QSqlQuery& q, const QString& sql);
    int IndexOf(const QString& name) const;

    MySqlConnection* connection_;
    QString table_;
    QList<DbColumn> declared_;
    bool persistent_;
    bool exclusive_ = false;
    bool readOnly_ = false;  // refuses Edit, Append, Delete and EmptyTable
    bool onDemand_ = false;
    bool locked_ = false;
    State state_ = State::Inactive;
    QList<Column> columns_;
    QList<QVariantList> rows_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    QVariantList pending_;
    QList<bool> assigned_;
    QString pendingError_;
    int insertFrom_ = -1;
    mutable QString error_;
};
