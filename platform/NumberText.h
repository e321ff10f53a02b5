#pragma once
// Readers of numbers held as text, each with its own notion of a valid text.
#include <QString>
#include <optional>

// A decimal text split into its parts: optional sign, integer and fraction digits.
struct DecimalText {
    bool negative = false;
    QString intDigits;   // may be empty (".5")
    QString fracDigits;  // may be empty ("5", "5.")
    bool hasPoint = false;
};

// Leading blanks, an optional sign, digits with at most one '.' and at least one digit;
// anything else (trailing blanks, a second point, letters, an empty text) is invalid.
std::optional<DecimalText> SplitDecimal(const QString& text);

// The lenient decimal reading of SplitDecimal as a double.
std::optional<double> LenientDecimal(const QString& text);

// Leading blanks, an optional sign and decimal digits only, within 32 bits.
std::optional<int> WholeNumber(const QString& text);

// The number at the start of the text after leading blanks, with an optional sign; what follows
// is ignored; 0 when the text does not start with a number. Saturates at the 32-bit limits.
int LeadingNumber(const QString& text);
