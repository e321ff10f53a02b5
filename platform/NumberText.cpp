/*
 * Reads numbers character by character, independent of the locale, accepting only ASCII digits, a
 * sign and '.'. SplitDecimal keeps the digits as text, and LenientDecimal puts its parts into a
 * regular form for Qt to convert. The two integer readers share SignedDigits but differ on what
 * follows the digits and on overflow: WholeNumber refuses both, LeadingNumber ignores the rest and
 * clamps.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <limits>

namespace {

// Narrower than QChar::isDigit, which also accepts digits of other scripts; subtracting '0' from
// those would give wrong values.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Skips spaces only; a tab stops it.
qsizetype SkipBlanks(const QString& text, qsizetype i)
{
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return i;
}

// Reads an optional sign and the digits after it from position i; false when no digit follows.
bool SignedDigits(const QString& text, qsizetype& i, bool& negative, qint64& value)
{
    negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qsizetype start = i;
    value = 0;
    // Far enough past the 32-bit range to tell an overflow from the lowest value.
    constexpr qint64 kCap = qint64(std::numeric_limits<int>::max()) + 2;
    while (i < text.size() && IsDigit(text[i])) {
        // The cap is 2147483649, one more than the magnitude of the lowest int. Ten times that
        // still fits 64 bits, so a run of digits of any length cannot overflow.
        value = std::min(kCap, value * 10 + (text[i].unicode() - '0'));
        ++i;
    }
    return i > start;
}

int Saturate(bool negative, qint64 magnitude)
{
    const qint64 v = negative ? -magnitude : magnitude;
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::optional<DecimalText> SplitDecimal(const QString& text)
{
    qsizetype i = SkipBlanks(text, 0);
    DecimalText d;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        d.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsDigit(c))
            (d.hasPoint ? d.fracDigits : d.intDigits).append(c);
        else if (c == QLatin1Char('.') && !d.hasPoint)
            d.hasPoint = true;
        else
            return std::nullopt;
    }
    if (d.intDigits.isEmpty() && d.fracDigits.isEmpty())
        return std::nullopt;
    return d;
}

std::optional<double> LenientDecimal(const QString& text)
{
    const auto d = SplitDecimal(text);
    if (!d)
        return std::nullopt;
    // Fills in an empty side: "-.5" becomes "-0.5" and "5." becomes "5.0".
    const QString canonical = (d->negative ? QStringLiteral("-") : QString()) +
                              (d->intDigits.isEmpty() ? QStringLiteral("0") : d->intDigits) + QLatin1Char('.') +
                              (d->fracDigits.isEmpty() ? QStringLiteral("0") : d->fracDigits);
    bool ok = false;
    const double v = canonical.toDouble(&ok);  // QString::toDouble uses the C locale
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<int> WholeNumber(const QString& text)
{
    qsizetype i = SkipBlanks(text, 0);
    bool negative = false;
    qint64 magnitude = 0;
    // The digits must reach the end of the text, so "12 " and "12a" give no number.
    if (!SignedDigits(text, i, negative, magnitude) || i != text.size())
        return std::nullopt;
    const qint64 v = negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

// " -12abc" gives -12, and "99999999999" gives 2147483647.
int LeadingNumber(const QString& text)
{
    qsizetype i = SkipBlanks(text, 0);
    bool negative = false;
    qint64 magnitude = 0;
    if (!SignedDigits(text, i, negative, magnitude))
        return 0;
    return Saturate(negative, magnitude);
}
