#pragma once
// c31.cst in DataDir: 24 bytes, for each labour category 1..3 the persons (2 characters) and
// the lire per hour (6 characters), right-justified with blanks.

// CostPersons and CostLireHour from the file as stored, characters missing from a shorter file
// read as blanks; without a file "00" and "000000" for each category and no file is created.
// False (after an error box) when the file exists but cannot be read, the texts unchanged.
bool LoadCostSettings();

// Writes the 24 bytes over the start of the file, which must exist; its further bytes stay. A text
// longer than its field loses its leading blanks and then its last characters. False (after an
// error box) when the file is missing or cannot be written.
bool SaveCostSettings();
