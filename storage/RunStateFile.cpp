#include "storage/RunStateFile.h"

#include "platform/Ansi.h"
#include "platform/NumberText.h"
#include "storage/SafeFile.h"
#include "storage/Folders.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QFileInfo>
#include <QStringList>
#include <array>

namespace {

constexpr int kLines = 21;
constexpr int kZeroingLine = 22;
constexpr int kGrades = 12;
constexpr int kFirstWeightLine = 8;
constexpr int kLineMax = 255;  // the line end included

QString FileName(const QString& dataDir)
{
    return FileInFolder(dataDir, QStringLiteral("qz7.tmp"));
}

// The text fields of lines 3 to 21, in file order.
std::array<const QString*, kLines - 2> TextFields(const TLotRecord& lot)
{
    std::array<const QString*, kLines - 2> fields{&lot.LotProducerCode, &lot.LotProducerName, &lot.LotCode,
                                                  &lot.LotNote,         &lot.LotDeclaredWeight, &lot.LotSortingRejects,
                                                  &lot.LotBenchRejects};
    for (int k = 1; k <= kGrades; ++k)
        fields[size_t(6 + k)] = &lot.GradeTotals[size_t(k)];
    return fields;
}

std::array<QString*, kLines - 2> TextFields(TLotRecord& lot)
{
    std::array<QString*, kLines - 2> fields{&lot.LotProducerCode, &lot.LotProducerName, &lot.LotCode,
                                            &lot.LotNote,         &lot.LotDeclaredWeight, &lot.LotSortingRejects,
                                            &lot.LotBenchRejects};
    for (int k = 1; k <= kGrades; ++k)
        fields[size_t(6 + k)] = &lot.GradeTotals[size_t(k)];
    return fields;
}

int Number(const QString& line)
{
    return WholeNumber(line).value_or(0);
}

}  // namespace

bool LoadRunState(const QString& dataDir, TRunState& run, TLotRecord& lot, QString* error)
{
    const QString path = FileName(dataDir);
    if (!QFileInfo::exists(path))
        return false;
    QByteArray data;
    if (!ReadFileBytes(path, data, error))
        return false;
    if (data.isEmpty())
        return true;
    QList<QByteArray> lines = data.split('\n');
    // What follows the last LF is a line without its end, or nothing.
    const bool lastLineOpen = !lines.back().isEmpty();
    lines.removeLast();
    QStringList texts;
    for (int i = 0; i < kZeroingLine && i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        texts.append(Ansi::Decode(line));
    }
    const bool complete = texts.size() >= kLines || !lastLineOpen;
    const QString zeroing = texts.size() == kZeroingLine ? texts.takeLast() : QString();
    while (texts.size() < kLines)
        texts.append(QString());

    run.PendingZeroing =
        (zeroing == QLatin1String("v1") || zeroing == QLatin1String("V1")) ? zeroing : QString();
    run.RunLotNumber = Number(texts[0]);
    lot.LotProgramCode = texts[1];
    run.RunProgramNumber = Number(texts[1]);
    const auto fields = TextFields(lot);
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = texts[qsizetype(i) + 2];
    return complete;
}

bool SaveRunState(const QString& dataDir, const TRunState& run, const TLotRecord& lot, QString* error)
{
    const int program = run.RunProgramNumber > 99 ? 0 : run.RunProgramNumber;
    QStringList texts{PadLeft(QString::number(run.RunLotNumber), 4), PadLeft(QString::number(program), 4)};
    const auto fields = TextFields(lot);
    for (size_t i = 0; i < fields.size(); ++i) {
        const int line = int(i) + 3;
        texts.append(line >= kFirstWeightLine ? WeightTextToGrams(*fields[i]) : *fields[i]);
    }
    if (!run.PendingZeroing.isEmpty())
        texts.append(run.PendingZeroing);
    QString file;
    for (const QString& text : texts)
        file += text.left(kLineMax - 2) + QLatin1String("\r\n");  // a long text never costs its line end
    const QString path = FileName(dataDir);
    return ReplaceFile(path, Ansi::Encode(file), path + QStringLiteral(".new"), error);
}
