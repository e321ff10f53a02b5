/*
 * Carries the lot records of an archive file into the MySQL table bolle, all in one transaction.
 * LotConversion::Run first reads the whole file, turning records into ConvertedLot values with
 * ConvertRecord, and only then hands the lots to a Writer. The Writer looks up which lot numbers
 * and producers the tables already hold, updates the lots that exist and gathers the new ones into
 * multi-row INSERTs. Run must call Flush after the last lot and then Commit; a failed write before
 * that leads to a rollback. TakeConvertedLot puts a converted lot back into a record's fields.
 */
#include "lots/LotConversion.h"

#include "lots/LotDateTime.h"
#include "platform/Ansi.h"
#include "platform/MySqlConnection.h"
#include "platform/SqlName.h"
#include "storage/ArchiveTables.h"
#include "storage/NumberHelpers.h"
#include "storage/TextHelpers.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace {

// A blank field (blanks only, or empty) counts as 0; otherwise a whole number with optional
// leading blanks and sign.
std::optional<qint64> Figure(const QString& text, QString* error)
{
    // An empty text has 0 blanks and size 0, so it passes this test just as "    " does; "  12"
    // goes on to IntegerValue.
    if (text.count(QLatin1Char(' ')) == text.size())
        return 0;
    return IntegerValue(text, error);
}

// A weight of the record; one it has not got is its field's text read by Figure.
std::optional<qint64> Figure(const LotWeight& weight, const QString& fieldText, QString* error)
{
    return weight ? weight : Figure(fieldText, error);
}

// The figures of a record: the only place that reads the record's weight fields.
bool ReadFigures(const TLotRecord& record, const RecordText& text, ConvertedLot& lot, QString* error)
{
    using namespace LotRecordLayout;
    auto field = [&text](Field f) { return LotArchiveFile::FieldText(text.record, f); };
    for (int k = 1; k <= kGrades; ++k) {
        const auto v = Figure(record.GradeTotals[size_t(k)], field(GradeTotal(k, text.longRecords)), error);
        if (!v)
            return false;
        lot.GradeTotals[size_t(k)] = *v;
    }
    // Each figure is read only when the one before it was good, so error keeps the message of the
    // first bad one. The declared weight is a text in the record and has no raw field to fall back
    // on.
    const auto bench = Figure(record.LotBenchRejects, field(BenchRejects(text.longRecords)), error);
    const auto sorting = bench ? Figure(record.LotSortingRejects, field(SortingRejects(text.longRecords)), error)
                               : std::nullopt;
    const auto declared = sorting ? Figure(record.LotDeclaredWeight, error) : std::nullopt;
    if (!declared)
        return false;
    lot.BenchRejects = *bench;
    lot.SortingRejects = *sorting;
    lot.DeclaredWeight = *declared;
    return true;
}

}  // namespace

void TakeConvertedLot(const ConvertedLot& lot, TLotRecord& current)
{
    current.LotProgramCode = lot.ProgramCode;
    current.LotDate = lot.When.date().toString(QStringLiteral("dd-MM-yy"));
    current.LotTime = lot.When.time().toString(QStringLiteral("hh:mm"));
    current.LotDeclaredWeight = QString::number(lot.DeclaredWeight);
    current.LotCode = lot.LotCode;
    current.LotProducerCode = lot.ProducerCode;
    current.LotProducerName = lot.ProducerName;
    current.LotNote = lot.Note;
    for (int k = 1; k <= 15; ++k)
        current.GradeTotals[size_t(k)] = lot.GradeTotals[size_t(k)];
    current.LotBenchRejects = lot.BenchRejects;
    current.LotSortingRejects = lot.SortingRejects;
}

namespace {

// A text as a Windows-1252 column of that many characters holds it.
QString ColumnText(const QString& text, int length)
{
    // The round trip through Windows-1252 comes before the cut, so the length is measured on the
    // text the column will get. A length of 0 means no limit.
    QString s = Ansi::Decode(Ansi::Encode(text));
    if (length > 0 && s.size() > length)
        s.truncate(length);
    return s;
}

int TextLength(const QList<DbColumn>& columns, const QString& name)
{
    for (const DbColumn& c : columns)
        if (c.name == name)
            return c.length;
    return 0;
}

// The columns a converted lot fills, in the order of the values of LotValues.
QStringList LotColumns()
{
    // num_bolla must stay first: Update leaves it out of its SET list by position. The list has 41
    // names, 5 here, 30 for the grades and 6 at the end, and Values must give as many in the same
    // order.
    QStringList names = {QStringLiteral("num_bolla"), QStringLiteral("codice_bolla"), QStringLiteral("data_bolla"),
                         QStringLiteral("cod_program"), QStringLiteral("cod_prod")};
    for (int k = 1; k <= 15; ++k)
        names << NumberedColumn("nomcal", k) << NumberedColumn("totcal", k);
    names << QStringLiteral("totcalselez1") << QStringLiteral("totcalselez2") << QStringLiteral("totcalscarto")
          << QStringLiteral("totale") << QStringLiteral("totpartita") << QStringLiteral("note");
    return names;
}

class Writer {
public:
    Writer(MySqlConnection& connection, const LotConversion::Options& options)
        : db_(connection.Database()), columns_(LotColumns()), declared_(LotTableColumns())
    {
        // The grade names are the same for every lot, so they are cut to their columns once;
        // declared_ is already filled at this point.
        for (int k = 1; k <= 15; ++k)
            names_[size_t(k)] = Text(options.GradeNames[size_t(k)], NumberedColumn("nomcal", k));
    }

    const QString& Error() const { return error_; }

    bool Exec(const QString& sql, const QVariantList& binds = {})
    {
        QSqlQuery q(db_);
        return Run(q, sql, binds);
    }

    // With autocommit off, MySQL keeps the statements that follow in one transaction until COMMIT
    // or ROLLBACK.
    bool Begin() { return Exec(QStringLiteral("SET autocommit = 0")); }
    bool Commit() { return Exec(QStringLiteral("COMMIT")); }
    // The result is ignored and error_ is left alone, so the failure that led here stays readable.
    void Rollback()
    {
        QSqlQuery q(db_);
        q.exec(QStringLiteral("ROLLBACK"));
    }
    // MySQL commits an open transaction when autocommit is turned on again, so after a failed
    // write Rollback must come first.
    void End()
    {
        QSqlQuery q(db_);
        q.exec(QStringLiteral("SET autocommit = 1"));
    }

    // The lot numbers from 1 to count that the table holds.
    bool ReadExisting(int count)
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!Run(q, QStringLiteral("SELECT num_bolla FROM bolle WHERE num_bolla BETWEEN 1 AND ?"), {count}))
            return false;
        while (q.next())
            existing_.insert(q.value(0).toInt());
        return true;
    }

    bool ReadProducers()
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!Run(q, QStringLiteral("SELECT cod_prod FROM produttori")))
            return false;
        while (q.next()) {
            // Codes are compared without regard to case. producerRows_ counts rows, so two codes
            // that differ only in case add 2 there and 1 to known_.
            known_.insert(q.value(0).toString().toCaseFolded());
            ++producerRows_;
        }
        return true;
    }

    // The lot's producer added when the table does not know its code; true also when nothing was added.
    bool AddProducer(const ConvertedLot& lot, LotConversion::Result& result)
    {
        // Cut to 6 characters before the lookup, so codes alike in their first 6 count as one
        // producer: "AB12345" and "AB12346" both become "AB1234".
        const QString code = ColumnText(lot.ProducerCode, 6);
        // A lot without a producer code names no producer.
        if (code.isEmpty() || known_.contains(code.toCaseFolded()))
            return true;
        if (!Exec(QStringLiteral("INSERT INTO produttori (cod_prod, nome_prod) VALUES (?, ?)"),
                  {code, ColumnText(lot.ProducerName, 100)}))
            return false;
        known_.insert(code.toCaseFolded());
        // The new row's place in the count: with 40 rows read, the first added producer gets 41.
        // The three producer fields are overwritten by each addition, so they end up describing
        // the last one.
        result.ProducerFormNumber = ++producerRows_;
        result.ProducerCode = code;
        result.ProducerName = lot.ProducerName;
        ++result.ProducersAdded;
        return true;
    }

    // An existing lot is updated at once, a new one waits for its block. Only its address is kept,
    // so the lots must not move or be destroyed before Flush.
    bool Store(const ConvertedLot& lot)
    {
        if (existing_.contains(lot.Number))
            return Update(lot);
        pending_.push_back(&lot);
        return int(pending_.size()) < LotConversion::kBlock || Flush();
    }

    // The lots waiting for their INSERT.
    bool Flush()
    {
        if (pending_.empty())
            return true;
        const int rows = int(pending_.size());
        // The statement is prepared again only when the number of rows changes: full blocks share
        // one, and a shorter last block gets its own. Three lots make 3 groups of 41 placeholders,
        // 123 in all.
        if (!insert_ || insertRows_ != rows) {
            const QString one = QLatin1Char('(') +
                                QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                                QLatin1Char(')');
            QStringList quoted;
            for (const QString& c : columns_)
                quoted << SqlName::Quote(c);
            insert_ = std::make_unique<QSqlQuery>(db_);
            insertRows_ = rows;
            if (!insert_->prepare(
                    QStringLiteral("INSERT INTO bolle (%1) VALUES %2")
                        .arg(quoted.join(QLatin1Char(',')), QStringList(rows, one).join(QLatin1Char(','))))) {
                error_ = MySqlConnection::ErrorText(insert_->lastError());
                insert_.reset();
                return false;
            }
        }
        // i runs on across the lots: the first takes places 0 to 40, the second 41 to 81.
        int i = 0;
        for (const ConvertedLot* lot : pending_)
            for (const QVariant& v : Values(*lot))
                insert_->bindValue(i++, v);
        // The values are bound by now, so the addresses are no longer needed; the list is empty
        // even when the INSERT fails.
        pending_.clear();
        if (!insert_->exec()) {
            error_ = MySqlConnection::ErrorText(insert_->lastError());
            return false;
        }
        return true;
    }

private:
    QString Text(const QString& text, const QString& column) const
    {
        return ColumnText(text, TextLength(declared_, column));
    }

    QVariantList Values(const ConvertedLot& lot) const
    {
        QVariantList v;
        v.reserve(columns_.size());
        v << lot.Number << Text(lot.LotCode, QStringLiteral("codice_bolla"))
          << lot.When.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
          << Text(lot.ProgramCode, QStringLiteral("cod_program")) << Text(lot.ProducerCode, QStringLiteral("cod_prod"));
        for (int k = 1; k <= 15; ++k)
            v << names_[size_t(k)] << qlonglong(lot.GradeTotals[size_t(k)]);
        // In the order of LotColumns: the sorting rejects go to totcalselez1, totcalselez2 gets 0,
        // and the bench rejects go to totcalscarto.
        v << qlonglong(lot.SortingRejects) << 0 << qlonglong(lot.BenchRejects) << qlonglong(lot.Worked)
          << qlonglong(lot.DeclaredWeight) << Text(lot.Note, QStringLiteral("note"));
        return v;
    }

    bool Update(const ConvertedLot& lot)
    {
        if (!update_) {
            QStringList sets;
            for (const QString& c : columns_.mid(1))
                sets << SqlName::Quote(c) + QStringLiteral(" = ?");
            update_ = std::make_unique<QSqlQuery>(db_);
            if (!update_->prepare(
                    QStringLiteral("UPDATE bolle SET %1 WHERE num_bolla = ?").arg(sets.join(QLatin1Char(','))))) {
                error_ = MySqlConnection::ErrorText(update_->lastError());
                update_.reset();
                return false;
            }
        }
        QVariantList values = Values(lot);
        values.append(values.takeFirst());  // the number goes to the WHERE
        for (int i = 0; i < values.size(); ++i)
            update_->bindValue(i, values[i]);
        if (!update_->exec()) {
            error_ = MySqlConnection::ErrorText(update_->lastError());
            return false;
        }
        return true;
    }

    bool Run(QSqlQuery& q, const QString& sql, const QVariantList& binds = {})
    {
        if (!q.prepare(sql)) {
            error_ = MySqlConnection::ErrorText(q.lastError());
            return false;
        }
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec()) {
            error_ = MySqlConnection::ErrorText(q.lastError());
            return false;
        }
        return true;
    }

    QSqlDatabase db_;
    QStringList columns_;
    QList<DbColumn> declared_;
    std::array<QString, 16> names_;
    QSet<int> existing_;
    QSet<QString> known_;
    int producerRows_ = 0;
    std::vector<const ConvertedLot*> pending_;
    std::unique_ptr<QSqlQuery> insert_;
    int insertRows_ = 0;
    std::unique_ptr<QSqlQuery> update_;
    QString error_;
};

}  // namespace

// error must not be null. When the result is false, lot may be partly filled and is not to be
// used.
bool ConvertRecord(int number, const TLotRecord& record, const RecordText& text, ConvertedLot& lot, QString* error)
{
    QString why;
    lot = ConvertedLot{};
    lot.Number = number;
    if (!ReadFigures(record, text, lot, &why)) {
        *error = why;
        return false;
    }
    // Worked is the sum of the 15 grade totals, without the rejects: grades of 1200 and 800 and
    // nothing else give 2000, whatever the bench rejects are.
    for (int k = 1; k <= 15; ++k)
        lot.Worked += lot.GradeTotals[size_t(k)];
    const auto when = LotDateTime::Read(record.LotDate, record.LotTime, error);
    if (!when)
        return false;
    lot.When = *when;
    lot.ProgramCode = record.LotProgramCode;
    lot.LotCode = Unpadded(record.LotCode);
    lot.ProducerCode = Unpadded(record.LotProducerCode);
    lot.ProducerName = Unpadded(record.LotProducerName);
    lot.Note = Unpadded(record.LotNote);
    return true;
}

LotConversion::LotConversion(const LotArchiveFile& file, MySqlConnection& connection, Options options)
    : file_(file), connection_(connection), options_(std::move(options))
{
}

LotConversion::Result LotConversion::Run(const TLotRecord& start)
{
    Result result;
    // No file: no records (the lot list makes it, empty, when it is next filled).
    if (!QFileInfo::exists(file_.Path()))
        return result;
    std::vector<ConvertedLot> lots;
    // The whole file is read and checked before the database is touched.
    const bool read = file_.ReadLotRecordTexts(
        start,
        [&](int n, const TLotRecord& record, const QString& text) {
            ++result.Count;
            if (options_.Progress && n % (10 * kBlock) == 0)
                options_.Progress(0, n);
            // Reading goes on after a bad record so that Count covers the whole file. With record
            // 5 bad out of 9, Count is 9, BadRecord is 5 and lots holds the four before it, which
            // are still stored below.
            if (result.BadRecord)
                return true;  // counted only
            ConvertedLot lot;
            if (!ConvertRecord(n, record, {text, file_.LongRecords()}, lot, &result.RecordError)) {
                result.BadRecord = n;
                return true;
            }
            lots.push_back(lot);
            return true;
        },
        &result.FileError);
    if (!read)
        return result;
    if (lots.empty())
        return result;
    if (!connection_.IsConnected()) {
        result.DatabaseError = QStringLiteral("Archivio non disponibile: il database MySQL non è collegato.");
        return result;
    }

    Writer w(connection_, options_);
    const int count = int(lots.size());
    bool ok = w.Begin() && w.ReadExisting(lots.back().Number) && (!options_.AddProducers || w.ReadProducers());
    for (int i = 0; ok && i < count; ++i) {
        ok = (!options_.AddProducers || w.AddProducer(lots[size_t(i)], result)) && w.Store(lots[size_t(i)]);
        if (ok && options_.Progress && (i + 1) % kBlock == 0)
            options_.Progress(i + 1, result.Count);
    }
    // Store sends only full blocks; the rest goes out here, before the COMMIT.
    ok = ok && w.Flush();
    if (!ok) {
        result.DatabaseError = w.Error();
        w.Rollback();
        w.End();
        // The added producers went with the rollback, so the result must not name them.
        result.ProducersAdded = 0;
        result.ProducerFormNumber = 0;
        result.ProducerCode.clear();
        result.ProducerName.clear();
        return result;
    }
    // When COMMIT itself fails, the server may or may not have applied it. No rollback is tried,
    // the producer fields stay, and CommitUnknown tells the caller.
    if (!w.Commit()) {
        result.DatabaseError = w.Error();
        result.CommitUnknown = true;
        w.End();
        return result;
    }
    w.End();
    if (options_.Progress)
        options_.Progress(count, result.Count);
    result.Converted = count;
    result.LastLot = lots.back();
    return result;
}
