/*
 * Pads, trims and zero-fills fixed-width text; both pad functions take their blanks from one
 * helper and so share its limit.
 */
#include "storage/TextHelpers.h"

#include <algorithm>

namespace {
constexpr int kMaxBlanks = 34;

QString Blanks(const QString& text, int width)
{
    // A text longer than width gives a negative difference, clamped to 0; 2 characters at width 40
    // get 34 blanks, so 36 characters.
    const int missing = std::clamp(width - int(text.size()), 0, kMaxBlanks);
    return QString(missing, QLatin1Char(' '));
}
}  // namespace

QString PadLeft(const QString& text, int width)
{
    return Blanks(text, width) + text;
}

QString PadRight(const QString& text, int width)
{
    return text + Blanks(text, width);
}

QString Unpadded(const QString& field)
{
    QString t = field;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

QString SpacesToZeros(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(' '), QLatin1Char('0'));
    return out;
}
