/*
 * Reads and rewrites an archive of fixed-size lot records, in which a lot is found purely by its
 * number and the record size. The layout helpers compute where the weights stand, BuildRecord
 * joins the fields in that same order and TakeFields cuts them out again, so a change to one has
 * to be made in all three. Nothing of the file is kept between calls; writing and deleting change
 * the bytes in memory and hand the whole content to ReplaceFile. The layout is fixed at
 * construction and must fit the file, which DetectLongRecords can tell beforehand.
 */
#include "storage/LotFile.h"

#include "platform/Ansi.h"
#include "storage/FixedField.h"
#include "storage/Folders.h"
#include "storage/SafeFile.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QFileInfo>
#include <algorithm>

namespace LotRecordLayout {

// In long records a grade takes 13 characters, name then weight, and the position skips the name:
// grade 3 stands at 84 + 5 + 26 = 115, in short records at 84 + 16 = 100.
Field GradeTotal(int k, bool longRecords)
{
    return longRecords ? Field{kFirstGrade + kNameWidth + (kNameWidth + kWeightWidth) * (k - 1), kWeightWidth}
                       : Field{kFirstGrade + kWeightWidth * (k - 1), kWeightWidth};
}

// The reject figures follow the last grade, at 180 and 188 in short records and at 240 and 248 in
// long ones. The second ends at 195, the short record's last character, or at 255, just before the
// CR LF.
Field BenchRejects(bool longRecords)
{
    return {GradeTotal(kGrades, longRecords).position + kWeightWidth, kWeightWidth};
}

Field SortingRejects(bool longRecords)
{
    return {BenchRejects(longRecords).position + kWeightWidth, kWeightWidth};
}

QString WeightFieldText(const LotWeight& grams)
{
    return PadLeft(grams ? QString::number(*grams) : QString(), kWeightWidth);
}

}  // namespace LotRecordLayout

namespace {

using namespace LotRecordLayout;

// Field positions count from 1 and QString from 0, hence the subtraction.
QString At(const QString& record, Field field)
{
    return record.mid(field.position - 1, field.width);
}

// The list's line of a record, decoding only the fields it shows.
QString ListLine(int number, QByteArrayView record)
{
    static constexpr Field kShown[] = {kDate, kTime, kProgramCode, kCode, kProducerCode, kProducerName};
    QString line = PadLeft(QString::number(number), 4);
    // The final length is summed up first so that the line is allocated once: 55 characters for a
    // lot number below 10000.
    qsizetype length = line.size();
    for (const Field& f : kShown)
        length += 1 + f.width;
    line.reserve(length);
    for (const Field& f : kShown) {
        line += QLatin1Char(' ');
        // sliced demands a range inside the record, so both start and length are held to its size.
        const qsizetype from = qMin(qsizetype(f.position - 1), record.size());
        Ansi::AppendDecoded(record.sliced(from, qMin(qsizetype(f.width), record.size() - from)), line);
    }
    return line;
}

}  // namespace

LotArchiveFile::LotArchiveFile(QString dataDir, bool longRecords)
    : dataDir_(std::move(dataDir)), longRecords_(longRecords)
{
}

QString LotArchiveFile::Path(const QString& dataDir)
{
    // FileInFolder settles what an empty folder stands for, so the search below gets a real
    // directory.
    const QString lower = FileInFolder(dataDir, QStringLiteral("bolle.dat"));
    return FindFileNoCase(QFileInfo(lower).absolutePath(), QStringLiteral("bolle.dat"));
}

QString LotArchiveFile::Path() const
{
    return Path(dataDir_);
}

// Taken from the archive's resolved path, so the temporary file stands beside bolle.dat even when
// dataDir_ is empty.
QString LotArchiveFile::TempName() const
{
    return QFileInfo(Path()).absolutePath() + QStringLiteral("/Bolle.new");
}

int LotArchiveFile::RecordSize() const
{
    return longRecords_ ? kLongSize : kShortSize;
}

bool LotArchiveFile::DetectLongRecords(const QString& dataDir, QString* error)
{
    const QString path = Path(dataDir);
    if (!QFileInfo::exists(path)) {
        CreateEmptyFile(path, error);
        return false;
    }
    QByteArray data;
    if (!ReadFileBytes(path, data, error))
        return false;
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
    // A tie counts as long, but at least one CR LF is needed: an empty file or one of zeros alone
    // gives false, one CR LF against one other ending gives true.
    return lineEnds > 0 && lineEnds >= others;
}

// The order of joining alone sets the positions: the header fields add up to 83 characters, so the
// first grade starts at 84. The weights must have passed the width test of WriteLotRecord, since a
// ninth character would shift everything behind it.
QByteArray LotArchiveFile::BuildRecord(const TLotRecord& lot, const std::array<QString, 16>& gradeNames) const
{
    QString r = RightField(lot.LotProgramCode, kProgramCode.width) + RightField(lot.LotDate, kDate.width) +
                RightField(lot.LotTime, kTime.width) + RightField(lot.LotDeclaredWeight, kDeclaredWeight.width) +
                LeftField(lot.LotCode, kCode.width) + LeftField(lot.LotProducerCode, kProducerCode.width) +
                LeftField(lot.LotProducerName, kProducerName.width) + LeftField(lot.LotNote, kNote.width);
    for (int k = 1; k <= kGrades; ++k) {
        if (longRecords_)
            r += LeftField(gradeNames[size_t(k)], kNameWidth);
        r += WeightFieldText(lot.GradeTotals[size_t(k)]);
    }
    r += WeightFieldText(lot.LotBenchRejects) + WeightFieldText(lot.LotSortingRejects);
    if (longRecords_)
        r += QLatin1String("\r\n");
    return Ansi::Encode(r);
}

// The whole file and the offset of record n in it; false when the file cannot be read (with the
// reason in *error) or holds no complete record n.
bool LotArchiveFile::LocateRecord(int n, QByteArray& data, qsizetype& offset, QString* error) const
{
    if (!ReadFileBytes(Path(), data, error))
        return false;
    offset = qsizetype(n - 1) * RecordSize();
    // The offset is of use only after true, as n = 0 makes it negative. Record 2 of a short
    // archive starts at 195 and needs 390 bytes.
    return n >= 1 && data.size() >= offset + RecordSize();
}

bool LotArchiveFile::LoadLotList(TLotList& list, QString* error) const
{
    const QString path = Path();
    if (!QFileInfo::exists(path)) {
        list.LotCount = 0;
        return CreateEmptyFile(path, error);
    }
    QByteArray data;
    if (!ReadFileBytes(path, data, error))
        return false;
    const int size = RecordSize();
    // The division drops a trailing fragment: 400 bytes of short records give 2.
    const int count = int(data.size() / size);
    list.LotCount = count;
    list.LotLines.resize(count);
    for (int i = 1; i <= count; ++i)
        list.LotLines[i - 1] = ListLine(i, QByteArrayView(data).sliced(qsizetype(i - 1) * size, size));
    return true;
}

bool LotArchiveFile::ReadLotRecord(int n, TLotRecord& lot, QString* error) const
{
    QByteArray data;
    qsizetype offset = 0;
    if (!LocateRecord(n, data, offset, error))
        return false;
    TakeFields(Ansi::Decode(data.mid(offset, RecordSize())), lot);
    return true;
}

QString LotArchiveFile::FieldText(const QString& record, Field field)
{
    return At(record, field);
}

bool LotArchiveFile::ReadLotRecordTexts(const TLotRecord& start,
                                        const std::function<bool(int, const TLotRecord&, const QString&)>& each,
                                        QString* error) const
{
    QByteArray data;
    if (!ReadFileBytes(Path(), data, error))
        return false;
    const int size = RecordSize();
    const qsizetype count = data.size() / size;
    for (qsizetype i = 0; i < count; ++i) {
        // A fresh copy for each record: totals 13..15, which TakeFields does not set, come from
        // start and nothing carries over from the record before.
        TLotRecord lot = start;
        const QString record = Ansi::Decode(data.mid(i * size, size));
        TakeFields(record, lot);
        // Stopping early is no failure; the result stays true.
        if (!each(int(i + 1), lot, record))
            break;
    }
    return true;
}

void LotArchiveFile::TakeFields(const QString& record, TLotRecord& lot) const
{
    lot.LotProgramCode = At(record, kProgramCode);
    lot.LotDate = At(record, kDate);
    lot.LotTime = At(record, kTime);
    lot.LotDeclaredWeight = At(record, kDeclaredWeight);
    lot.LotCode = At(record, kCode);
    lot.LotProducerCode = At(record, kProducerCode);
    lot.LotProducerName = At(record, kProducerName);
    lot.LotNote = At(record, kNote);
    for (int k = 1; k <= kGrades; ++k)
        lot.GradeTotals[size_t(k)] = GramsField(At(record, GradeTotal(k, longRecords_)));
    lot.LotBenchRejects = GramsField(At(record, BenchRejects(longRecords_)));
    lot.LotSortingRejects = GramsField(At(record, SortingRejects(longRecords_)));
}

// No reason is passed on, so an unreadable file and a record that does not exist look alike to the
// caller.
QByteArray LotArchiveFile::RawRecord(int n) const
{
    QByteArray data;
    qsizetype offset = 0;
    if (!LocateRecord(n, data, offset, nullptr))
        return {};
    return data.mid(offset, RecordSize());
}

bool LotArchiveFile::WriteLotRecord(int n, const TLotRecord& lot, const std::array<QString, 16>& gradeNames,
                                    QString* error) const
{
    if (n < 1)
        return false;
    // A figure wider than its field would be stored as another figure: the lot is not written.
    auto tooWide = [n, error](const LotWeight& grams, const QString& what) {
        if (WeightFieldText(grams).size() <= kWeightWidth)
            return false;
        if (error)
            *error = QStringLiteral("Il peso di %1 (%2 g) non entra negli %3 caratteri del suo campo in bolle.dat: "
                                    "la bolla %4 non è stata archiviata.")
                         .arg(what, QString::number(*grams), QString::number(kWeightWidth), QString::number(n));
        return true;
    };
    // The figures are tested before the file is read or changed: 99999999 g fits, 100000000 g is
    // refused. Totals 13..15 are not tested because a record does not hold them.
    for (int k = 1; k <= kGrades; ++k)
        if (tooWide(lot.GradeTotals[size_t(k)], QStringLiteral("calibro %1").arg(k)))
            return false;
    if (tooWide(lot.LotBenchRejects, QStringLiteral("Scarto Banchi")) ||
        tooWide(lot.LotSortingRejects, QStringLiteral("Scarto Selezione")))
        return false;
    const QString path = Path();
    QByteArray data;
    if (QFileInfo::exists(path) && !ReadFileBytes(path, data, error))
        return false;
    const int size = RecordSize();
    const qsizetype offset = qsizetype(n - 1) * size;
    // Record 4 written to an empty short archive gets 585 zero bytes before it. DetectLongRecords
    // leaves such zero endings out of its count.
    if (data.size() < offset)
        data.append(QByteArray(offset - data.size(), '\0'));
    // Past the end mid gives nothing, so this one expression replaces a record, appends one or
    // overwrites a trailing fragment.
    data = data.left(offset) + BuildRecord(lot, gradeNames) + data.mid(offset + size);
    return ReplaceFile(path, data, TempName(), error);
}

bool LotArchiveFile::DeleteLotRecord(int n, QString* error) const
{
    QByteArray data;
    qsizetype offset = 0;
    if (!LocateRecord(n, data, offset, error))
        return false;
    const int size = RecordSize();
    const QString path = Path();
    const QByteArray rest = data.left(offset) + data.mid(offset + size);
    // A fragment does not keep the file alive: deleting the one record of a 205-byte short archive
    // leaves 10 bytes, and the file goes with them.
    if (rest.size() < size) {
        // A link stays a link: its target is emptied instead.
        if (QFileInfo(path).isSymLink())
            return ReplaceFile(path, QByteArray(), TempName(), error);
        // The temporary file goes first; if that fails, the archive stays.
        return RemoveFile(TempName(), error) && RemoveFile(path, error);
    }
    return ReplaceFile(path, rest, TempName(), error);
}
