#pragma once
// The console's way to the file stores of the program-wide state: the archive in use and the
// error box of a file that failed.
#include "storage/LotFile.h"
#include "platform/Messages.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QString>

// bolle.dat of the data folder, in the layout detected at start-up.
inline LotArchiveFile LotArchive(const TSharedState& state)
{
    return LotArchiveFile(state.DataDir, state.LongLotRecords);
}

// A weight of the run display as the run state keeps it, with the text the file writes it with: a
// kilogram text (holding '.', one decimal) stands for the unit's grams, written as the file writes
// converted kilograms (right-justified in 8), so that the run state keeps them to the gram; any
// other text is the weight it shows, written as shown.
struct RunStateFigureShown {
    LotWeight grams;
    QString text;
};

inline RunStateFigureShown RunStateFigure(const QString& shown, qint64 grams)
{
    if (shown.contains(QLatin1Char('.')))
        return {grams, PadLeft(QString::number(grams), 8)};
    return {GramsField(shown), shown};
}

// The reason a file call gave, in an error box; nothing for a call that failed without one.
inline void ShowFileError(const QString& error)
{
    if (!error.isEmpty())
        Messages().Error(error);
}
