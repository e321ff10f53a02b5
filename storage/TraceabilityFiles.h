#pragma once
// The traceability export: the record's rows in two text files, one per traceability folder,
// named by the record's identifier (yyyymmdd and the record number).
#include "storage/TTraceRecord.h"

#include <QString>

// Writes identifier.cal into both folders and renames them to identifier.dat (first folder) and
// identifier.txt (second folder), logging what it writes; only logs when no exit has a positive
// weight. False, with the reason in *error (may be null), when a folder cannot be made or a file
// cannot be written; a rename whose target exists leaves the .cal file and is no failure.
bool WriteTraceabilityFiles(const TTraceRecord& record, const QString& traceabilityDir,
                            const QString& secondTraceabilityDir, const QString& identifier, QString* error);

// The highest record number of the day (dateText as yyyymmdd) that either folder already holds
// as a .cal, .dat or .txt file; 0 when there is none.
qint64 HighestTraceRecordNumber(const QString& traceabilityDir, const QString& secondTraceabilityDir,
                                const QString& dateText);

// A code or name as an export field: the field separator and line ends are replaced, so that the
// text cannot shift the fields or lines that follow it.
QString TraceFieldText(const QString& text);
