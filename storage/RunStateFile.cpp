/*
 * Carries the running lot across a restart in a text file where the line position alone tells what
 * a value is. HeaderFields and Figures fix that order once for both loading and saving.
 * FigureTexts takes the weight texts from a load to the next save, so that unchanged weights are
 * written as they were read.
 */
#include "storage/RunStateFile.h"

#include "platform/Ansi.h"
#include "platform/NumberText.h"
#include "storage/Folders.h"
#include "storage/SafeFile.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QFileInfo>
#include <QStringList>
#include <array>

namespace {

constexpr int kLines = 21;
// The optional line after the fixed ones, holding either a zeroing command or the end-state mark.
constexpr int kZeroingLine = 22;
const QLatin1String kEndStateStored("archiviata");
constexpr int kGrades = 12;
constexpr int kLineMax = 255;  // the line end included

QString FileName(const QString& dataDir)
{
    return FileInFolder(dataDir, QStringLiteral("qz7.tmp"));
}

constexpr int kFirstFigureLine = 8;

// The header texts of lines 3 to 7, in file order (const or not as the lot is).
template <class Lot>
auto HeaderFields(Lot& lot)
{
    return std::array{&lot.LotProducerCode, &lot.LotProducerName, &lot.LotCode, &lot.LotNote, &lot.LotDeclaredWeight};
}

// The weights of lines 8 to 21, in file order (const or not as the lot is).
template <class Lot>
auto Figures(Lot& lot)
{
    // Two rejects and grades 1 to 12 make fourteen weights, which follow seven other lines to give
    // 21. The same positions index run.FigureTexts, so the two must keep one order.
    std::array<decltype(&lot.LotSortingRejects), 14> figures{};
    figures[RunStateFigures::kSortingRejects] = &lot.LotSortingRejects;
    figures[RunStateFigures::kBenchRejects] = &lot.LotBenchRejects;
    for (int k = 1; k <= kGrades; ++k)
        figures[size_t(RunStateFigures::Grade(k))] = &lot.GradeTotals[size_t(k)];
    return figures;
}

// A weight line: the text kept for it while that text still reads as the weight, else its digits.
QString FigureLine(const LotWeight& grams, const QString& kept)
{
    // With no weight set, a loaded text that is no number is kept as well.
    if (GramsField(kept) == grams)
        return kept;
    return grams ? QString::number(*grams) : QString();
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
    // Going on would pad the missing lines with empty texts and so blank the lot in memory.
    if (data.isEmpty())
        return true;
    QList<QByteArray> lines = data.split('\n');
    // What follows the last LF is a line without its end, or nothing.
    const bool lastLineOpen = !lines.back().isEmpty();
    // The last piece is dropped in both cases: it is either empty or a line cut short, whose
    // digits could pass for a smaller number.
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

    run.PendingZeroing = (zeroing == QLatin1String("v1") || zeroing == QLatin1String("V1")) ? zeroing : QString();
    run.EndStateStored = zeroing == kEndStateStored;
    run.RunLotNumber = Number(texts[0]);
    lot.LotProgramCode = texts[1];
    run.RunProgramNumber = Number(texts[1]);
    const auto header = HeaderFields(lot);
    for (size_t i = 0; i < header.size(); ++i)
        *header[i] = texts[qsizetype(i) + 2];
    const auto figures = Figures(lot);
    for (size_t i = 0; i < figures.size(); ++i) {
        const QString& text = texts[qsizetype(i) + kFirstFigureLine - 1];
        *figures[i] = GramsField(text);
        run.FigureTexts[i] = text;
    }
    return complete;
}

bool SaveRunState(const QString& dataDir, const TRunState& run, const TLotRecord& lot, QString* error)
{
    // A program number above 99 is stored as 0, so 100 comes back as 0.
    const int program = run.RunProgramNumber > 99 ? 0 : run.RunProgramNumber;
    QStringList texts{PadLeft(QString::number(run.RunLotNumber), 4), PadLeft(QString::number(program), 4)};
    for (const QString* field : HeaderFields(lot))
        texts.append(*field);
    const auto figures = Figures(lot);
    for (size_t i = 0; i < figures.size(); ++i)
        texts.append(FigureLine(*figures[i], run.FigureTexts[i]));
    // There is one line for two facts, and the pending command wins: the end-state mark is not
    // stored while a zeroing waits.
    if (!run.PendingZeroing.isEmpty())
        texts.append(run.PendingZeroing);
    else if (run.EndStateStored)
        texts.append(kEndStateStored);
    QString file;
    // At most 253 characters of text go out, which with CR LF makes 255.
    for (const QString& text : texts)
        file += text.left(kLineMax - 2) + QLatin1String("\r\n");  // a long text never costs its line end
    const QString path = FileName(dataDir);
    return ReplaceFile(path, Ansi::Encode(file), path + QStringLiteral(".new"), error);
}
