#pragma once
// The console's way to the file stores of the program-wide state: the archive in use and the
// error box of a file that failed.
#include "LotFile.h"
#include "Messages.h"
#include "SharedState.h"

#include <QString>

// bolle.dat of the data folder, in the layout detected at start-up.
inline LotArchiveFile LotArchive(const TSharedState& state)
{
    return LotArchiveFile(state.DataDir, state.LongLotRecords);
}

// The reason a file call gave, in an error box; nothing for a call that failed without one.
inline void ShowFileError(const QString& error)
{
    if (!error.isEmpty())
        Messages().Error(error);
}
