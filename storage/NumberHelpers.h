#pragma once
// Weight values between the control unit's scale and the operator's.
#include <QString>
#include <optional>

// '0' in front of the text up to width characters; a longer text is never cut.
QString PadZeros(const QString& text, int width);
// The whole number in the text times the factor (a factor of 0 or less only rewrites it),
// padded to 4 digits; empty for an empty text, "0000" for a text that is not a whole number.
QString ScaleValue(const QString& text, int factor);
// The number in the text divided by the divisor, cut toward zero; a text with '.' is kilograms
// and becomes grams first (a half to the even neighbour). Empty for an empty text, the text
// itself for a divisor of 0 or less, "0" for a text that is not a number.
QString DivideValue(const QString& text, int divisor);
// The integer conversion of the stores and the editor: the whole number of the text (WholeNumber),
// or none with "'text' non è un numero intero valido" in *error.
std::optional<int> IntegerValue(const QString& text, QString* error);
