#include "lots/LotListFill.h"

#include "platform/Dataset.h"
#include "platform/DatasetField.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "storage/LotFile.h"
#include "storage/TextHelpers.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

namespace {

// The columns a lot row shows, in this order.
enum Column { kNumber, kDate, kProgram, kCode, kProducer, kNote };
const QStringList kColumns = {QStringLiteral("num_bolla"),   QStringLiteral("data_bolla"),
                              QStringLiteral("cod_program"), QStringLiteral("codice_bolla"),
                              QStringLiteral("cod_prod"),    QStringLiteral("note")};

const QString kClosed = QStringLiteral("Archivio non disponibile: il database MySQL non è collegato.");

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

// data_bolla as the table cursor holds it, from the server's text: the wall clock, kept in UTC, or
// the general conversion for any other text.
QVariant DateValue(const QString& text)
{
    if (text.isNull())
        return {};
    QDate date;
    QTime time;
    if (DatasetField::ServerDateTime(text, &date, &time))
        return QDateTime(date, time, Qt::UTC);
    QVariant value;
    QString error;
    if (!DatasetField::Convert(DbType::DateTime, text, &value, &error))
        return {};
    return value;
}

// data_bolla's text for the list ("dd/mm/yyyy hh:nn:ss", the date alone at midnight) moved straight
// from the server's text of a date-time with a four-digit year.
void ServerDateText(QStringView s, bool midnight, QString* text)
{
    const QChar* c = s.data();
    text->resize(midnight ? 10 : 19);
    QChar* t = text->data();
    t[0] = c[8];
    t[1] = c[9];
    t[2] = u'/';
    t[3] = c[5];
    t[4] = c[6];
    t[5] = u'/';
    for (int i = 0; i < 4; ++i)
        t[6 + i] = c[i];
    if (!midnight)
        for (int i = 10; i < 19; ++i)
            t[i] = c[i];
}

// A wall-clock date and time in local time, or as it stands for a time that the local zone skips.
QDateTime LocalWallClock(QDate date, QTime time)
{
    const QDateTime local(date, time);
    return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
}

// data_bolla as its field gives it as a date-time, in local time.
QDateTime LocalDateTime(const QVariant& value)
{
    const QDateTime wall = value.toDateTime();
    return wall.isValid() ? LocalWallClock(wall.date(), wall.time()) : QDateTime();
}

// The whole list's rows start "<" + number + "> ", the filtered list's number + " ".
QString Line(bool whole, QStringView number, QStringView date, QStringView program, QStringView programName,
             QStringView code, QStringView producer, QStringView note)
{
    QString line;
    line.reserve(number.size() + date.size() + program.size() + programName.size() + code.size() + 2 * producer.size() +
                 note.size() + 20);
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

LotListFill::LotListFill(ListBox& list) : QObject(&list), list_(list)
{
    Fills() << this;
}

LotListFill& LotListFill::Of(ListBox& list)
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
    hasLastProgram_ = false;
    lotList_ = &lotList;
    count_ = &count;
    filter_ = filter;
    program_ = filter && !filter->programCode.isEmpty() ? WholeNumber(filter->programCode) : std::nullopt;
    fromStart_ = true;
    lastKey_ = 0;
    sliceRows_ = SliceRows;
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
        // Slices while the turn is short, so that a fast server is not slowed by turns of the loop;
        // no slice is started that would likely end past the turn's time.
        QElapsedTimer turn;
        turn.start();
        bool more = false;
        do
            more = ReadSlice();
        while (more && turn.elapsed() + lastSliceMilliseconds_ <= TurnMilliseconds);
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

const QString& LotListFill::ProgramName(QStringView view)
{
    // Rows of one program often follow each other.
    if (hasLastProgram_ && view == lastProgramCode_)
        return lastProgramName_;
    const QString code = view.toString();
    auto found = programNames_.constFind(code);
    if (found == programNames_.constEnd())
        found = programNames_.insert(code, ProgramNameOf(code));
    hasLastProgram_ = true;
    lastProgramCode_ = code;
    lastProgramName_ = *found;
    return lastProgramName_;
}

QString LotListFill::ProgramNameOf(const QString& code) const
{
    QString name;
    if (const auto number = WholeNumber(code)) {
        for (int k = 1; k <= programs_.ProgramCount && k < programs_.ProgramNumbers.size(); ++k)
            if (programs_.ProgramNumbers[k] == *number) {
                name = programs_.ProgramNames.value(k);
                break;
            }
    }
    return name;
}

bool LotListFill::ReadSlice()
{
    Dataset* table = table_ ? table_() : nullptr;
    if (!table) {
        End(false);
        Messages().Error(kClosed);
        return false;
    }
    TLotList& lots = *lotList_;
    const bool whole = !filter_;
    const int sliceRows = sliceRows_;
    QElapsedTimer took;
    took.start();
    QStringList shown;
    shown.reserve(sliceRows);
    // LotLines and LotNumbers grow by resize alone: it enlarges their room by a growing amount and
    // moves the texts as a block, where a reserve would copy every text one by one.
    int count = 0;
    const int readBefore = read_;
    const int listedBefore = listed_;
    qint64 lastKey = lastKey_;
    QString date;
    const auto row = [&](const QStringView* row) {
        ++count;
        ++read_;
        if (lots.LotLines.size() <= read_)
            lots.LotLines.resize(read_ + 100);
        const QStringView number = row[kNumber];
        const QStringView program = row[kProgram];
        const QStringView producer = row[kProducer];
        lastKey = number.toLongLong();
        // The date read once: straight from the server's text, or through the field's conversion.
        QDate day;
        QTime time;
        QVariant value;
        const bool server = DatasetField::ServerDateTime(row[kDate], &day, &time) && day.year() >= 1000;
        if (server) {
            ServerDateText(row[kDate], time == QTime(0, 0), &date);
        } else {
            value = DateValue(row[kDate].toString());
            date = Text(value);
        }
        QString line = Line(whole, number, date, program, ProgramName(program), row[kCode], producer, row[kNote]);
        lots.LotLines[read_] = line;
        if (!whole) {
            const LotListFilter& f = *filter_;
            if (!f.producerCode.isEmpty() && producer != f.producerCode)
                return;
            if (!f.programCode.isEmpty() && (!program_ || WholeNumber(program.toString()) != program_))
                return;
            const QDateTime when = server ? LocalWallClock(day, time) : LocalDateTime(value);
            if (!(f.dateIni < when && when < f.dateFin))
                return;
        }
        ++listed_;
        if (lots.LotNumbers.size() <= listed_)
            lots.LotNumbers.resize(listed_ + 100);
        lots.LotNumbers[listed_] = number.toString();
        shown.append(std::move(line));
    };
    if (!table->ReadKeyRangeTexts(kColumns, fromStart_ ? std::nullopt : std::optional<qint64>(lastKey_), sliceRows,
                                  row)) {
        // A slice that fails half way counts for nothing.
        read_ = readBefore;
        listed_ = listedBefore;
        End(false);
        table->ShowError();
        return false;
    }
    if (count > 0) {
        lastKey_ = lastKey;
        fromStart_ = false;
    }
    // The list box takes the rows in growing batches: each batch lays the whole list out again.
    pending_ += shown;
    const bool last = count < sliceRows;
    // Fewer, longer statements while each stays a short step.
    lastSliceMilliseconds_ = took.elapsed();
    if (lastSliceMilliseconds_ < GrowMilliseconds)
        sliceRows_ = qMin(MaxSliceRows, 2 * sliceRows_);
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

void FillLotListFromTable(Dataset& lots, const TProgramList& programs, TLotList& lotList, ListBox& list,
                          QLineEdit& count)
{
    LotListFill& fill = LotListFill::Of(list);
    fill.Start([&lots] { return &lots; }, programs, lotList, count, std::nullopt);
    fill.Finish();
}

void FillLotListFromFile(const LotArchiveFile& file, TLotList& lotList, ListBox& list, QLineEdit& count)
{
    LotListFill::StopFillsInto(lotList);
    LotListFill::Of(list).Stop();
    QString error;
    if (!file.LoadLotList(lotList, &error) && !error.isEmpty())
        Messages().Error(error);
    const int rows = qMin(lotList.LotCount, int(lotList.LotLines.size()));
    list.setItems(lotList.LotLines.mid(0, qMax(0, rows)));
    count.setText(PadLeft(QString::number(list.count()), 4));
}
