#pragma once
// The current lot: texts as the lot form, the lot archive and the run-state file carry them.
#include <QString>
#include <array>

struct TLotRecord {
    QString LotProgramCode;     // program number, two digits in bolle.dat
    QString LotDate;            // dd-mm-yy
    QString LotTime;            // hh:nn
    QString LotDeclaredWeight;  // kilograms as typed, never converted
    QString LotCode;
    QString LotProducerCode;
    QString LotProducerName;
    QString LotNote;            // one line
    std::array<QString, 16> GradeTotals;  // [1..15], grams, or kilograms when holding a '.'
    QString LotBenchRejects;
    QString LotSortingRejects;
};
