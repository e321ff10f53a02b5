#include "lots/EndedLotRecord.h"

#include "lots/TNewBolla.h"
#include "storage/TextHelpers.h"

#include <QTextDocument>

namespace {

// A note set as plain text, its lines joined.
QString JoinedNote(const QString& note)
{
    QTextDocument document;
    document.setPlainText(note);
    return document.toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).remove(QStringLiteral("\r\n"));
}

// The note as the form's note edit gives it back: its lines joined, a longer one cut and set again.
QString OneLineNote(const QString& note)
{
    const QString joined = JoinedNote(note);
    return joined.size() > TNewBolla::kNoteLength ? JoinedNote(joined.left(TNewBolla::kNoteLength)) : joined;
}

}  // namespace

TLotRecord EndedLotRecord(int programNumber, const TLotRecord& header, const QString& declaredWeight,
                          const QDateTime& when, const EndedLotFigures& figures)
{
    TLotRecord lot;
    lot.LotProgramCode = PadLeft(QString::number(programNumber), 2);
    for (size_t g = 1; g <= 15; ++g)
        lot.GradeTotals[g] = figures.GradeTotals[g];
    lot.LotBenchRejects = figures.BenchRejects;
    lot.LotSortingRejects = figures.SortingRejects;
    lot.LotWorked = figures.Worked;
    // Each edit keeps one character less than its maximum length.
    lot.LotCode = header.LotCode.left(TNewBolla::kNumeroLength - 1);
    lot.LotDate = when.date().toString(QStringLiteral("dd-MM-yy"));
    lot.LotTime = when.time().toString(QStringLiteral("hh:mm"));
    lot.LotNote = OneLineNote(header.LotNote);
    lot.LotProducerCode = header.LotProducerCode.left(TNewBolla::kCodProdLength - 1);
    lot.LotProducerName = header.LotProducerName.left(TNewBolla::kNomeProdLength - 1);
    lot.LotDeclaredWeight = declaredWeight.left(TNewBolla::kTotalePartLength - 1);
    return lot;
}
