/*
 * Converts weight texts by working on their decimal digits, so that no binary fraction can disturb
 * the rounding of a half. Kilogram texts are split, shifted three places, rounded and padded; gram
 * fields are read back into 64-bit integers with strict checks.
 */
#include "storage/WeightText.h"

#include "platform/NumberText.h"
#include "storage/TextHelpers.h"

#include <limits>

namespace {

// Adds one to a string of decimal digits.
QString Increment(QString digits)
{
    // The carry runs from the right: "1299" becomes "1300". If every digit was 9 the loop ends and
    // a 1 goes in front: "999" becomes "1000".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

QString Grams(const DecimalText& kg)
{
    // The zeros fill a short fraction: "0.5" gives "0500", later stripped to "500".
    const QString frac = kg.fracDigits + QStringLiteral("000");
    QString grams = kg.intDigits + frac.left(3);
    const QString rest = kg.fracDigits.mid(3);
    bool up = false;
    if (!rest.isEmpty()) {
        const QChar first = rest[0];
        bool moreThanHalf = false;
        // Any digit other than 0 after the first lifts a 5 above the half: 1.2345 stays at 1234,
        // 1.23451 becomes 1235, and the exact half 1.2355 goes to 1236.
        for (qsizetype i = 1; i < rest.size(); ++i)
            moreThanHalf = moreThanHalf || rest[i] != QLatin1Char('0');
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && moreThanHalf))
            up = true;
        else if (first == QLatin1Char('5'))
            up = (grams.back().unicode() - '0') % 2 == 1;  // a half goes to the even neighbour
    }
    if (up)
        grams = Increment(grams);
    while (grams.size() > 1 && grams.front() == QLatin1Char('0'))
        grams.remove(0, 1);
    // Tested after rounding and stripping, so -0.0004 gives "0" without a sign.
    if (kg.negative && grams != QLatin1String("0"))
        grams.prepend(QLatin1Char('-'));
    return grams;
}

}  // namespace

QString WeightTextToGrams(const QString& text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    const auto kg = SplitDecimal(text);
    return PadLeft(kg ? Grams(*kg) : QStringLiteral("0"), 8);
}

std::optional<qint64> GramsField(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Catches a lone sign as well as an empty or blank field.
    if (i == text.size())
        return std::nullopt;
    // Worked on the magnitude, one above the largest value so that the lowest one reads too.
    constexpr quint64 kLimit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = quint64(c.unicode() - '0');
        // Tested before the multiplication, so the product cannot pass the limit or wrap.
        if (magnitude > (kLimit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // That one value is valid with a minus sign only.
    if (!negative && magnitude == kLimit)
        return std::nullopt;
    // The unsigned subtraction avoids negating the lowest qint64, which has no positive
    // counterpart.
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}
