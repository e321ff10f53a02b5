#include "LotFile.h"

#include "Ansi.h"
#include "FixedField.h"
#include "SafeFile.h"
#include "SharedState.h"
#include "TextHelpers.h"
#include "WeightText.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kShortSize = 195;
constexpr int kLongSize = 257;
constexpr int kGrades = 12;
constexpr int kWeightWidth = 8;

QString FileName()
{
    return LotFilePath();
}

QString TempName()
{
    return QFileInfo(LotFilePath()).absolutePath() + QStringLiteral("/Bolle.new");
}

int RecordSize()
{
    return Shared().LongLotRecords == 1 ? kLongSize : kShortSize;
}

// Field at a 1-based position of a record.
QString At(const QString& record, int position, int length)
{
    return record.mid(position - 1, length);
}

// Grams in 8 characters; a value that does not fit is held at the largest the field takes.
QString WeightField(const QString& text)
{
    const QString grams = WeightTextToGrams(text);
    const QString digits = grams.trimmed();
    if (digits.size() > kWeightWidth && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return QString(kWeightWidth, QLatin1Char('9'));
    return RightField(grams, kWeightWidth);
}

QByteArray BuildRecord()
{
    const TLotRecord& lot = Shared().Lot;
    const bool longRecord = Shared().LongLotRecords == 1;
    QString r = RightField(lot.LotProgramCode, 2) + RightField(lot.LotDate, 8) + RightField(lot.LotTime, 5) +
                RightField(lot.LotDeclaredWeight, 8) + LeftField(lot.LotCode, 6) + LeftField(lot.LotProducerCode, 4) +
                LeftField(lot.LotProducerName, 20) + LeftField(lot.LotNote, 30);
    for (int k = 1; k <= kGrades; ++k) {
        if (longRecord)
            r += LeftField(Shared().Program.GradeNames[size_t(k)], 5);
        r += WeightField(lot.GradeTotals[size_t(k)]);
    }
    r += WeightField(lot.LotBenchRejects) + WeightField(lot.LotSortingRejects);
    if (longRecord)
        r += QLatin1String("\r\n");
    return Ansi::Encode(r);
}

// The whole file and the offset of record n in it; false when the file cannot be read (after an
// error box) or holds no complete record n.
bool LocateRecord(int n, QByteArray& data, qsizetype& offset)
{
    if (!ReadFileBytes(FileName(), data))
        return false;
    offset = qsizetype(n - 1) * RecordSize();
    return n >= 1 && data.size() >= offset + RecordSize();
}

QString ListLine(int number, const QString& record)
{
    return PadLeft(QString::number(number), 4) + QLatin1Char(' ') + At(record, 3, 8) + QLatin1Char(' ') +
           At(record, 11, 5) + QLatin1Char(' ') + At(record, 1, 2) + QLatin1Char(' ') + At(record, 24, 6) +
           QLatin1Char(' ') + At(record, 30, 4) + QLatin1Char(' ') + At(record, 34, 20);
}

// 1 when most of the 257-byte records end in CR LF, else 0; a missing file is created empty.
int LotFileHasLineEnds()
{
    const QString path = FileName();
    if (!QFileInfo::exists(path)) {
        CreateEmptyFile(path);
        return 0;
    }
    QByteArray data;
    if (!ReadFileBytes(path, data))
        return 0;
    // A short record may hold a CR (a note keeps a lone CR), so only the record ends tell: most of
    // the 257-byte records end in CR LF, leaving aside those a write past the end left zero.
    int lineEnds = 0;
    int others = 0;
    for (qsizetype end = kLongSize; end <= data.size(); end += kLongSize) {
        const QByteArray last = data.mid(end - 2, 2);
        if (last == "\r\n")
            ++lineEnds;
        else if (last != QByteArray(2, '\0'))
            ++others;
    }
    return lineEnds > 0 && lineEnds >= others ? 1 : 0;
}

}  // namespace

QString LotFilePath()
{
    const QString lower = DataFile(QStringLiteral("bolle.dat"));
    return FindFileNoCase(QFileInfo(lower).absolutePath(), QStringLiteral("bolle.dat"));
}

int DetectLotRecordFormat()
{
    Shared().LongLotRecords = LotFileHasLineEnds();
    return Shared().LongLotRecords;
}

bool LoadLotList()
{
    TLotList& list = Shared().Lots;
    const QString path = FileName();
    if (!QFileInfo::exists(path)) {
        list.LotCount = 0;
        return CreateEmptyFile(path);
    }
    QByteArray data;
    if (!ReadFileBytes(path, data))
        return false;
    const int size = RecordSize();
    const int count = int(data.size() / size);
    list.LotCount = count;
    list.LotLines.resize(count);
    for (int i = 1; i <= count; ++i)
        list.LotLines[i - 1] = ListLine(i, Ansi::Decode(data.mid(qsizetype(i - 1) * size, size)));
    return true;
}

bool ReadLotRecord(int n)
{
    QByteArray data;
    qsizetype offset = 0;
    if (!LocateRecord(n, data, offset))
        return false;
    const int size = RecordSize();
    const QString record = Ansi::Decode(data.mid(offset, size));
    TLotRecord& lot = Shared().Lot;
    lot.LotProgramCode = At(record, 1, 2);
    lot.LotDate = At(record, 3, 8);
    lot.LotTime = At(record, 11, 5);
    lot.LotDeclaredWeight = At(record, 16, 8);
    lot.LotCode = At(record, 24, 6);
    lot.LotProducerCode = At(record, 30, 4);
    lot.LotProducerName = At(record, 34, 20);
    lot.LotNote = At(record, 54, 30);
    const bool longRecord = size == kLongSize;
    for (int k = 1; k <= kGrades; ++k)
        lot.GradeTotals[size_t(k)] = longRecord ? At(record, 89 + 13 * (k - 1), kWeightWidth)
                                                : At(record, 84 + 8 * (k - 1), kWeightWidth);
    lot.LotBenchRejects = At(record, longRecord ? 240 : 180, kWeightWidth);
    lot.LotSortingRejects = At(record, longRecord ? 248 : 188, kWeightWidth);
    return true;
}

bool WriteLotRecord(int n)
{
    if (n < 1)
        return false;
    const QString path = FileName();
    QByteArray data;
    if (QFileInfo::exists(path) && !ReadFileBytes(path, data))
        return false;
    const int size = RecordSize();
    const qsizetype offset = qsizetype(n - 1) * size;
    if (data.size() < offset)
        data.append(QByteArray(offset - data.size(), '\0'));
    data = data.left(offset) + BuildRecord() + data.mid(offset + size);
    return ReplaceFile(path, data, TempName());
}

bool DeleteLotRecord(int n)
{
    QByteArray data;
    qsizetype offset = 0;
    if (!LocateRecord(n, data, offset))
        return false;
    const int size = RecordSize();
    const QString path = FileName();
    const QByteArray rest = data.left(offset) + data.mid(offset + size);
    if (rest.size() < size) {
        // A link stays a link: its target is emptied instead.
        if (QFileInfo(path).isSymLink())
            return ReplaceFile(path, QByteArray(), TempName());
        return RemoveFile(TempName()) && RemoveFile(path);
    }
    return ReplaceFile(path, rest, TempName());
}
