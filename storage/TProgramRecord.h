#pragma once
// The sorting program last loaded or saved by the program commands.
#include <QString>
#include <array>
#include <optional>

struct TProgramRecord {
    QString ProgramName;
    std::array<QString, 16> GradeNames;  // [1..15]
    // [0..15], in the unit's weight units: 0 the lower bound of grade 1, i the upper bound of grade
    // i; none while no program has been loaded.
    std::array<std::optional<int>, 16> GradeWeights;
    std::array<std::array<QString, 17>, 16> GradeExits;  // [1..15][1..16], "00".."16"
    std::array<QString, 16> PackWeights;                 // [1..15]
    std::array<QString, 16> PackCounts;                  // [1..15]
    std::array<QString, 16> PackTypes;                   // [1..15]: "Peso", "Numero" or "Alternato"
};
