#pragma once
// Fixed-width text helpers of the file formats and command builders. Widths count characters.
#include <QString>

// Blanks before the text up to width; a text of width or more comes back whole; at most 34 blanks.
QString PadLeft(const QString& text, int width);
// The same with the blanks after the text.
QString PadRight(const QString& text, int width);
// A fixed-width field without the blanks that fill it after the text.
QString Unpadded(const QString& field);
// Every blank turned into '0'.
QString SpacesToZeros(const QString& text);
