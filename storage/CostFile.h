#pragma once
// c31.cst in a data folder: 24 bytes, for each labour category 1..3 the persons (2 characters) and
// the lire per hour (6 characters), right-justified with blanks.
#include "storage/TCostRecord.h"

#include <QString>
#include <optional>

// CostPersons and CostLireHour from the file as stored, characters missing from a shorter file
// read as blanks; without a file "00" and "000000" for each category and no file is created.
// None, with the reason in *error, when the file exists but cannot be read.
std::optional<TCostRecord> LoadCostSettings(const QString& dataDir, QString* error);

// Writes the 24 bytes over the start of the file; its further bytes stay. A missing file is created
// when create is set. A text longer than its field loses its leading blanks and then its last
// characters. False, with the reason in *error, when the file is missing and create is not set, or
// the file cannot be written.
bool SaveCostSettings(const QString& dataDir, const TCostRecord& costs, bool create, QString* error);
