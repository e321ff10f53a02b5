#pragma once
// A program's figures as the program editor shows them once filled from the record: the texts the
// transfer lines, the program sheet and the lot report are made of.
#include "storage/TProgramRecord.h"

#include <QString>
#include <array>

struct TProgramTexts {
    QString Name;
    std::array<QString, 16> GradeNames;             // [1..15]
    std::array<QString, 16> MinBounds;              // [1..15]
    std::array<QString, 16> MaxBounds;              // [1..15]
    std::array<std::array<QString, 17>, 16> Exits;  // [grade 1..15][slot 1..16]
    std::array<QString, 16> PackWeights;            // [1..15]
    std::array<QString, 16> PackCounts;             // [1..15]
    std::array<QString, 16> PackTypes;              // [1..15]: the packaging combo's text
};

// Edit lengths of the program editor: the name, a grade name, an exit cell and a packaging value.
inline constexpr int kProgramNameLength = 80;
inline constexpr int kGradeNameLength = 7;
inline constexpr int kExitCellLength = 3;
inline constexpr int kPackValueLength = 7;

// A bound as the editor shows it: the stored text (BoundText), multiplied when multiplier is above 1.
QString ShownBound(const std::optional<int>& bound, int multiplier);
// A text cut to one less than an edit's maximum length, as the name rule keeps it.
QString CutText(const QString& text, int maxLength);
// A text in the fixed form of a fixed-width field of that maximum length: one character less,
// cut or filled with '0' on the right, blanks as zeros.
QString FixedWidthText(const QString& text, int maxLength);

TProgramTexts ProgramTexts(const TProgramRecord& record, int multiplier);
