#pragma once
// The console's way to the file stores of the program-wide state: the archive in use and the
// error box of a file that failed.
#include "storage/LotFile.h"
#include "platform/Messages.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QString>

// bolle.dat of the data folder, in the layout detected at start-up.
inline LotArchiveFile LotArchive(const TSharedState& state)
{
    return LotArchiveFile(state.DataDir, state.LongLotRecords);
}

// The figure the run state keeps for a figure of the run display: a kilogram text (holding '.',
// one decimal) stands for the unit's grams, written as the file writes converted kilograms
// (right-justified in 8), so that the run state keeps them to the gram; any other text as shown.
inline QString RunStateFigure(const QString& shown, qint64 grams)
{
    return shown.contains(QLatin1Char('.')) ? PadLeft(QString::number(grams), 8) : shown;
}

// The reason a file call gave, in an error box; nothing for a call that failed without one.
inline void ShowFileError(const QString& error)
{
    if (!error.isEmpty())
        Messages().Error(error);
}
