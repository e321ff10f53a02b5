#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

// Weight texts of the lot archive and the run-state file. A text holding a '.' is kilograms from a
// display in kilogram mode: it becomes whole grams (value x 1000, a half to the even neighbour,
// worked out on the decimal digits), right-justified to 8 characters; a text that is not a decimal
// number counts 0. A text without '.' is grams and comes back unchanged.
QString WeightTextToGrams(const QString& text);

// The grams of a weight field: leading blanks, an optional sign and digits (a whole number within
// 64 bits); none for anything else, an empty or blank field included.
std::optional<qint64> GramsField(const QString& text);
