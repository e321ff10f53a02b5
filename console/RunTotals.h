#pragma once
// The arithmetic of a totals read: grams per grade, the share of each exit and its pieces, the
// hourly production and the labour cost of the rate window, and the texts of the grade table.
// Everything is worked out in 64 bits: a multiplier on large counters does not overflow.
#include "storage/TProgramRecord.h"

#include <QString>
#include <QtGlobal>
#include <array>

struct RunTotals {
    std::array<qint64, 16> GradeTotals{};  // [1..15], grams
    qint64 WorkedTotal = 0;
    std::array<qint64, 17> ExitWeights{};  // [1..16], control-unit units
    std::array<qint64, 17> ExitPieces{};   // [1..16]
};

// Mean weight of grade g (1..15) in control-unit units from its two bounds.
qint64 GradeMeanWeight(const TProgramRecord& program, int grade);

// The figures of the fifteen counters (texts of the unit's reply; one that is not a whole number
// counts 0) with the program's bounds and exit slots.
RunTotals ComputeRunTotals(const std::array<QString, 17>& counters, const TProgramRecord& program, int multiplier);

// The name shown for each exit e (1..16): the name of the grade, among those that name e in a slot,
// with the largest total above 0 (the lowest grade on a tie); empty when none has a positive total.
std::array<QString, 17> ExitNamesOf(const TProgramRecord& program, const std::array<qint64, 16>& gradeTotals);

// Quintals per hour for d grams in t minutes, rounded half to even; 0 unless both are above 0.
qint64 HourlyQuintals(double minutes, double grams);

// The labour cost of t minutes in lire, rounded half to even (held within 64 bits).
qint64 WindowCostLire(double minutes, double costPerMinute);

// The grade table's weight text: grams right-justified to 8, or kilograms with one decimal
// right-justified to 6; the decimal rounded half to even.
QString ShownWeight(qint64 grams, bool inGrams);

// part / whole x 100 with two decimals, at least 3 characters, rounded half to even; whole above 0.
QString ShownPercent(qint64 part, qint64 whole);
