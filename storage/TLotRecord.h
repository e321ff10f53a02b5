#pragma once
// The current lot: the header as the lot form, the lot archive and the run-state file carry it,
// and its weights in whole grams.
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// A weight of the lot in whole grams; none for a field that holds no figure (empty, or a text
// that is no whole number). Files and tables format and read them at their own boundary.
using LotWeight = std::optional<qint64>;

struct TLotRecord {
    QString LotProgramCode;     // program number, two digits in bolle.dat
    QString LotDate;            // dd-mm-yy
    QString LotTime;            // hh:nn
    QString LotDeclaredWeight;  // kilograms as typed, never converted
    QString LotCode;
    QString LotProducerCode;
    QString LotProducerName;
    QString LotNote;                        // one line
    std::array<LotWeight, 16> GradeTotals;  // [1..15]
    LotWeight LotBenchRejects;
    LotWeight LotSortingRejects;
    LotWeight LotWorked;  // the worked total as the lot form shows it; kept by the table only
};
