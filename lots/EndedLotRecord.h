#pragma once
// The record of a lot ended on the unit, built from its sources as the lot form would give it back.
#include "storage/TLotRecord.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <array>

struct EndedLotFigures {
    std::array<qint64, 16> GradeTotals{};  // [1..15], grams
    qint64 Worked = 0;
    qint64 BenchRejects = 0;
    qint64 SortingRejects = 0;
};

// Program programNumber in two digits; the header's code, producer code and name cut as the lot
// form's edits keep them, its note on one line; the declared weight cut as its edit keeps it; the
// date "dd-mm-yy" and the time "hh:nn" of when; the figures in grams.
TLotRecord EndedLotRecord(int programNumber, const TLotRecord& header, const QString& declaredWeight,
                          const QDateTime& when, const EndedLotFigures& figures);
