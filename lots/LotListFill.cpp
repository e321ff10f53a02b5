#include "lots/LotListFill.h"

#include "platform/Dataset.h"
#include "platform/DatasetField.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "storage/LotFile.h"
#include "storage/TextHelpers.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

// The columns a lot row shows, in this order.
enum Column { kNumber, kDate, kProgram, kCode, kProducer, kNote };
const QStringList kColumns = {QStringLiteral("num_bolla"), QStringLiteral("data_bolla"),
                              QStringLiteral("cod_program"), QStringLiteral("codice_bolla"),
                              QStringLiteral("cod_prod"), QStringLiteral("note")};

const QString kClosed = QStringLiteral("Cannot perform this operation on a closed dataset");

QList<QPointer<LotListFill>>& Fills()
{
    static QList<QPointer<LotListFill>> fills;
    return fills;
}

// A value as its field gives it as text.
QString Text(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    QVariant text;
    QString error;
    DatasetField::Convert(DbType::Text, value, &text, &error);
    return text.toString();
}

// Digits of n, right to left, into text[from .. from + width - 1].
void Digits(QChar* text, int from, int width, int n)
{
    for (int i = from + width - 1; i >= from; --i, n /= 10)
        text[i] = QChar(u'0' + n % 10);
}

// data_bolla as its field gives it as text ("dd/mm/yyyy hh:nn:ss", the date alone at midnight),
// written directly for the years of four digits.
QString DateText(const QVariant& value)
{
    if (value.typeId() != QMetaType::QDateTime)
        return Text(value);
    const QDateTime& when = *static_cast<const QDateTime*>(value.constData());
    const QDate d = when.date();
    const QTime t = when.time();
    if (d.year() < 1000 || d.year() > 9999)
        return Text(value);
    const bool midnight = t == QTime(0, 0);
    QString text(midnight ? 10 : 19, QLatin1Char('/'));
    QChar* c = text.data();
    Digits(c, 0, 2, d.day());
    Digits(c, 3, 2, d.month());
    Digits(c, 6, 4, d.year());
    if (!midnight) {
        c[10] = QLatin1Char(' ');
        Digits(c, 11, 2, t.hour());
        c[13] = QLatin1Char(':');
        Digits(c, 14, 2, t.minute());
        c[16] = QLatin1Char(':');
        Digits(c, 17, 2, t.second());
    }
    return text;
}

// data_bolla as its field gives it as a date-time: the wall clock in local time, or as it stands for a
// time that the local zone skips.
QDateTime LocalDateTime(const QVariant& value)
{
    const QDateTime wall = value.toDateTime();
    if (!wall.isValid())
        return {};
    const QDateTime local(wall.date(), wall.time());
    return local.isValid() ? local : wall;
}

// The whole list's rows start "<" + number + "> ", the filtered list's number + " ".
QString Line(bool whole, const QString& number, const QString& date, const QString& program,
             const QString& programName, const QString& code, const QString& producer, const QString& note)
{
    QString line;
    line.reserve(number.size() + date.size() + program.size() + programName.size() + code.size() +
                 2 * producer.size() + note.size() + 20);
    if (whole)
        line += QLatin1Char('<');
    for (qsizetype blanks = 4 - number.size(); blanks > 0; --blanks)
        line += QLatin1Char(' ');
    line += number;
    line += whole ? QLatin1String("> ") : QLatin1String(" ");
    line += date;
    line += QLatin1String(" (");
    line += program;
    line += QLatin1String(") ");
    line += programName;
    line += QLatin1String(" (");
    line += code;
    line += QLatin1String(") (");
    line += producer;
    line += QLatin1String(") ");
    line += producer;
    line += QLatin1String(" [");
    line += note;
    line += QLatin1Char(']');
    return line;
}

}  // namespace

LotListFill::LotListFill(QListWidget& list) : QObject(&list), list_(list)
{
    Fills() << this;
}

LotListFill& LotListFill::Of(QListWidget& list)
{
    if (auto* fill = list.findChild<LotListFill*>(QString(), Qt::FindDirectChildrenOnly))
        return *fill;
    return *new LotListFill(list);
}

void LotListFill::StopFillsInto(const TLotList& lotList)
{
    QList<QPointer<LotListFill>>& fills = Fills();
    fills.removeAll(nullptr);
    for (const QPointer<LotListFill>& fill : fills)
        if (fill->running_ && fill->lotList_ == &lotList)
            fill->Stop();
}

void LotListFill::Start(TableSource table, const TProgramList& programs, TLotList& lotList, QLineEdit& count,
                        const std::optional<LotListFilter>& filter)
{
    Stop();
    StopFillsInto(lotList);
    ++generation_;
    table_ = std::move(table);
    programs_ = programs;
    programNames_.clear();
    lotList_ = &lotList;
    count_ = &count;
    filter_ = filter;
    program_ = filter && !filter->programCode.isEmpty() ? WholeNumber(filter->programCode) : std::nullopt;
    fromStart_ = true;
    lastKey_ = 0;
    read_ = 0;
    listed_ = 0;
    running_ = true;
    pending_.clear();
    list_.clear();
    if (ReadSlice())
        ScheduleNext();
}

void LotListFill::Finish()
{
    while (running_ && ReadSlice()) {
    }
}

void LotListFill::Stop()
{
    running_ = false;
    table_ = nullptr;
}

void LotListFill::ScheduleNext()
{
    QTimer::singleShot(0, this, [this, generation = generation_] {
        if (generation != generation_ || !running_)
            return;
        // Slices while the turn is short, so that a fast server is not slowed by turns of the loop.
        QElapsedTimer turn;
        turn.start();
        bool more = false;
        do
            more = ReadSlice();
        while (more && turn.elapsed() < TurnMilliseconds);
        if (more)
            ScheduleNext();
    });
}

void LotListFill::End(bool complete)
{
    Stop();
    list_.addItems(pending_);
    pending_.clear();
    if (!complete)
        return;
    if (count_)
        count_->setText(PadLeft(QString::number(listed_), 4));
    emit Finished();
}

const QString& LotListFill::ProgramName(const QString& code)
{
    auto found = programNames_.constFind(code);
    if (found != programNames_.constEnd())
        return *found;
    QString name;
    if (const auto number = WholeNumber(code)) {
        for (int k = 1; k <= programs_.ProgramCount && k < programs_.ProgramNumbers.size(); ++k)
            if (programs_.ProgramNumbers[k] == *number) {
                name = programs_.ProgramNames.value(k);
                break;
            }
    }
    return *programNames_.insert(code, name);
}

bool LotListFill::ReadSlice()
{
    Dataset* table = table_ ? table_() : nullptr;
    if (!table) {
        End(false);
        Messages().Error(kClosed);
        return false;
    }
    QVariantList values;
    if (!table->ReadKeyRange(kColumns, fromStart_ ? QVariant() : QVariant(lastKey_), SliceRows, &values)) {
        End(false);
        table->ShowError();
        return false;
    }
    TLotList& lots = *lotList_;
    const bool whole = !filter_;
    const int count = int(values.size() / kColumns.size());
    QStringList shown;
    shown.reserve(count);
    // Room for the slice, growing by halves so that a long list is not copied slice after slice.
    for (QStringList* entries : {&lots.LotLines, &lots.LotNumbers}) {
        const qsizetype needed = read_ + count + 100;
        if (entries->capacity() < needed)
            entries->reserve(qMax(needed, entries->capacity() + entries->capacity() / 2));
    }
    for (int r = 0; r < count; ++r) {
        const QVariant* row = values.constData() + qsizetype(r) * kColumns.size();
        ++read_;
        if (lots.LotLines.size() <= read_)
            lots.LotLines.resize(read_ + 100);
        const QString number = Text(row[kNumber]);
        const QString program = Text(row[kProgram]);
        const QString producer = Text(row[kProducer]);
        const QString line = Line(whole, number, DateText(row[kDate]), program, ProgramName(program),
                                  Text(row[kCode]), producer, Text(row[kNote]));
        lots.LotLines[read_] = line;
        if (!whole) {
            const LotListFilter& f = *filter_;
            if (!f.producerCode.isEmpty() && producer != f.producerCode)
                continue;
            if (!f.programCode.isEmpty() && (!program_ || WholeNumber(program) != program_))
                continue;
            const QDateTime when = LocalDateTime(row[kDate]);
            if (!(f.dateIni < when && when < f.dateFin))
                continue;
        }
        ++listed_;
        if (lots.LotNumbers.size() <= listed_)
            lots.LotNumbers.resize(listed_ + 100);
        lots.LotNumbers[listed_] = number;
        shown << line;
    }
    if (count > 0) {
        lastKey_ = values[qsizetype(count - 1) * kColumns.size() + kNumber].toLongLong();
        fromStart_ = false;
    }
    // The list box takes the rows in growing batches: each batch lays the whole list out again.
    pending_ += shown;
    const bool last = count < SliceRows;
    if (!last && pending_.size() >= qMax(qsizetype(SliceRows), qsizetype(list_.count()))) {
        list_.addItems(pending_);
        pending_.clear();
    }
    lots.LotCount = listed_;
    if (last) {
        End(true);
        return false;
    }
    return true;
}

void FillLotListFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, QListWidget& list,
                          QLineEdit& count)
{
    LotListFill& fill = LotListFill::Of(list);
    fill.Start([&lots] { return &lots; }, programs, lotList, count, std::nullopt);
    fill.Finish();
}

void FillLotListFilteredFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, QListWidget& list,
                                  QLineEdit& count, const QString& producerCode, const QString& programCode,
                                  const QDateTime& dateIni, const QDateTime& dateFin)
{
    LotListFill& fill = LotListFill::Of(list);
    fill.Start([&lots] { return &lots; }, programs, lotList, count,
               LotListFilter{producerCode, programCode, dateIni, dateFin});
    fill.Finish();
}

void FillLotListFromFile(const LotArchiveFile& file, TLotList& lotList, QListWidget& list, QLineEdit& count)
{
    LotListFill::StopFillsInto(lotList);
    LotListFill::Of(list).Stop();
    QString error;
    if (!file.LoadLotList(lotList, &error) && !error.isEmpty())
        Messages().Error(error);
    list.clear();
    const int rows = qMin(lotList.LotCount, int(lotList.LotLines.size()));
    list.addItems(lotList.LotLines.mid(0, qMax(0, rows)));
    count.setText(PadLeft(QString::number(list.count()), 4));
}
