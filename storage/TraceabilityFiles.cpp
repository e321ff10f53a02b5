/*
 * Turns one traceability record into a pair of CR LF text files and finds the highest record
 * number a day already uses. The rows are filtered first, both texts are built in memory, and each
 * is written whole under a .cal name before the renames give the final names. The same row filter
 * decides whether to write at all and which rows go in, so the two cannot disagree. The number
 * search reads the names this export leaves behind, including a .cal whose rename did not happen.
 */
#include "storage/TraceabilityFiles.h"

#include "platform/Ansi.h"
#include "platform/NumberText.h"
#include "platform/ProgramDir.h"
#include "platform/RenameNoReplace.h"
#include "storage/EventLog.h"
#include "storage/Folders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

const QString kEol = QStringLiteral("\r\n");
// Rows 13 to 15 of the record take no part, neither in the counts nor in the files.
constexpr int kExportedRows = 12;

// An empty setting stands for the program's own folder.
QString FolderPath(const QString& folder)
{
    return folder.isEmpty() ? ProgramDir() : folder;
}

// The Windows form is refused before mkpath, which could otherwise take such a text as a plain
// directory name and create it. A folder that already exists counts as made.
bool MakeFolder(const QString& folder, QString* error)
{
    if (IsWindowsFolder(folder)) {
        if (error)
            *error = QStringLiteral("La cartella di tracciabilità \"%1\" è in forma Windows: impostarla in Parametri "
                                    "Programma. I dati di tracciabilità non sono stati scritti.")
                         .arg(folder);
        return false;
    }
    if (QDir().mkpath(FolderPath(folder)))
        return true;
    if (error)
        *error = QStringLiteral("Impossibile creare la cartella %1").arg(FolderPath(folder));
    return false;
}

// The flush belongs to the test: QFile buffers, so a full disk may show only there. The file is
// closed on return, before the caller renames it.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    // From its first byte: what an earlier failed export left there does not stay behind.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    if (error)
        *error = QStringLiteral("Impossibile scrivere il file %1").arg(path);
    return false;
}

// Row i is written: it names its exit's grade and its weight is not the text "0".
bool Exported(const TTraceRecord& record, int i)
{
    // The weight is compared as text, so an empty weight passes here although it counts 0 as a
    // number.
    return !record.TraceExitNames[size_t(i)].isEmpty() && record.TraceExitWeights[size_t(i)] != QLatin1String("0");
}

}  // namespace

// Each replacement is one character for one, so the length stays: "A;B" gives "A,B", and a CR LF
// pair gives two blanks.
QString TraceFieldText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(';'), QLatin1Char(','));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

bool WriteTraceabilityFiles(const TTraceRecord& record, const QString& traceabilityDir,
                            const QString& secondTraceabilityDir, const QString& identifier, QString* error)
{
    int count = 0;
    int exported = 0;
    for (int i = 1; i <= kExportedRows; ++i) {
        // The comparison adds 1 or 0; a weight that is no whole number counts as 0.
        count += WholeNumber(record.TraceExitWeights[size_t(i)]).value_or(0) > 0;
        exported += Exported(record, i);
    }
    // A record without a row to write writes no file: an empty pair would read as a delivery of nothing.
    if (count == 0 || exported == 0) {
        // Both counts are needed: a single row of weight 50 without a grade name gives count 1 but
        // exported 0, and no file is written.
        AddLog(QStringLiteral("traccia: no dati calibri") + kEol);
        return true;
    }
    AddLog(QStringLiteral("traccia: files") + traceabilityDir + kEol);
    AddLog(QStringLiteral("traccia: files") + secondTraceabilityDir + kEol);
    // Both folders are made before either file, so an unusable second folder leaves no file in the
    // first.
    if (!MakeFolder(traceabilityDir, error) || !MakeFolder(secondTraceabilityDir, error))
        return false;

    const QString barcode = TraceFieldText(record.TraceBarcode);
    const QString program = TraceFieldText(record.TraceProgramName);
    const QString blankLine = QString(25, QLatin1Char(' ')) + kEol;
    QString first;
    QString second;
    for (int i = 1; i <= kExportedRows; ++i) {
        const size_t r = size_t(i);
        if (!Exported(record, i))
            continue;
        const QString& weight = record.TraceExitWeights[r];
        const QString& pieces = record.TraceExitPieces[r];
        // The arg call with several texts fills the places in one pass, so a "%1" inside a barcode
        // stays as it is. Exit 3 with weight 1200 and 10 pieces starts ";;3;;1200;10;".
        first += QStringLiteral(";;%1;;%2;%3;%4;%5;%6;0;3;%7")
                     .arg(record.TraceExitNumbers[r], weight, pieces, record.TraceStartTime, record.TraceEndTime,
                          record.TraceDuration, barcode) +
                 kEol;
        const QString lineB = program + QLatin1Char(';') + TraceFieldText(record.TraceExitNames[r]) +
                              QStringLiteral(";;;;;;") + kEol;
        first += lineB;
        AddLog(QStringLiteral("traccia: ") + lineB + kEol);
        const QString lineC = QStringLiteral("1;;%1;;;%2;%3").arg(barcode, weight, pieces) + kEol;
        first += lineC;
        AddLog(QStringLiteral("traccia: ") + lineC + kEol);
        first += blankLine;
        // The second file receives just this blank line per exported row, while the first gets
        // four lines: two rows give 54 bytes in the second.
        second += blankLine;
    }

    const QString firstCal = FileInFolder(traceabilityDir, identifier + QStringLiteral(".cal"));
    const QString secondCal = FileInFolder(secondTraceabilityDir, identifier + QStringLiteral(".cal"));
    // A failure here returns before any rename, so neither final name appears; a .cal already
    // written stays.
    if (!WriteWhole(firstCal, Ansi::Encode(first), error) || !WriteWhole(secondCal, Ansi::Encode(second), error))
        return false;
    AddLog(QStringLiteral("traccia: dati calibri scritti nr calib.") + QString::number(count) + kEol);

    // Renaming comes last, so the final names stand for complete files.
    RenameNoReplace(QFile::encodeName(firstCal),
                    QFile::encodeName(FileInFolder(traceabilityDir, identifier + QStringLiteral(".dat"))));
    RenameNoReplace(QFile::encodeName(secondCal),
                    QFile::encodeName(FileInFolder(secondTraceabilityDir, identifier + QStringLiteral(".txt"))));
    return true;
}

qint64 HighestTraceRecordNumber(const QString& traceabilityDir, const QString& secondTraceabilityDir,
                                const QString& dateText)
{
    // At least six digits, so numbers past 999999 are found too. For the day 20270104,
    // "20270104000012.dat" gives 12.
    const QRegularExpression name(
        QStringLiteral("^%1(\\d{6,})\\.(cal|dat|txt)$").arg(QRegularExpression::escape(dateText)),
        QRegularExpression::CaseInsensitiveOption);
    qint64 highest = 0;
    for (const QString& folder : {traceabilityDir, secondTraceabilityDir}) {
        // MakeFolder refuses such a folder, so the export has put nothing there.
        if (IsWindowsFolder(folder))
            continue;
        const QStringList files = QDir(FolderPath(folder)).entryList(QDir::Files);
        for (const QString& file : files) {
            const QRegularExpressionMatch m = name.match(file);
            // A number too long for 64 bits converts to 0 and leaves the highest unchanged.
            if (m.hasMatch())
                highest = qMax(highest, m.captured(1).toLongLong());
        }
    }
    return highest;
}
