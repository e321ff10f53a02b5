#pragma once
// qz7.tmp in DataDir: the running lot across a restart, 21 lines ended by CR LF.

// Reads the file into RunLotNumber, RunProgramNumber (with its text in LotProgramCode) and the
// current lot's header, rejects and GradeTotals 1..12. False with nothing changed when the file is
// missing or cannot be read (this last after an error box); an empty file changes nothing and gives
// true. Lines missing from a shorter file give empty texts and numbers 0; a last line without its
// line end counts as missing and gives false. A 22nd line "v1" or "V1" gives PendingZeroing, any
// other (or none) leaves it empty.
bool LoadRunState();

// Replaces the file with the 21 lines, and the 22nd while a zeroing is pending; on a failure the
// old file stays, an error box is shown and the result is false.
bool SaveRunState();
