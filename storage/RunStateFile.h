#pragma once
// qz7.tmp in a data folder: the running lot across a restart, 21 lines ended by CR LF.
#include "storage/TLotRecord.h"
#include "storage/TRunState.h"

#include <QString>

// Reads the file into run.RunLotNumber, run.RunProgramNumber (with its text in lot.LotProgramCode)
// and lot's header, rejects and GradeTotals 1..12 (grams, none for a line that holds no whole
// number), with the weight lines' texts in run.FigureTexts. False with nothing changed when the file is
// missing or cannot be read (this last with the reason in *error); an empty file changes nothing
// and gives true. Lines missing from a shorter file give empty texts and numbers 0; a last line
// without its line end counts as missing and gives false. A 22nd line "v1" or "V1" gives
// PendingZeroing, any other (or none) leaves it empty; a 22nd line "archiviata" gives EndStateStored,
// any other (or none) clears it.
bool LoadRunState(const QString& dataDir, TRunState& run, TLotRecord& lot, QString* error);

// Replaces the file with the 21 lines (each weight with its text in run.FigureTexts while that
// still reads as it, else its digits; nothing for none), and the 22nd while a zeroing is pending (the
// command) or else while the end state's lot is stored ("archiviata"); on a failure the
// old file stays and the result is false with the reason in *error.
bool SaveRunState(const QString& dataDir, const TRunState& run, const TLotRecord& lot, QString* error);
