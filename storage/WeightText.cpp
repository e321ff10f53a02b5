/*
 * Converts kilogram texts to grams on their decimal digits, so no binary fraction can shift a
 * half. A text with a point goes through SplitDecimal and Grams, then is padded.
 */
#include "storage/WeightText.h"

#include "platform/NumberText.h"
#include "storage/TextHelpers.h"

namespace {

// Adds one to a string of decimal digits.
QString Increment(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    // Reached when every digit was 9: 999 has become 000 and the leading 1 makes it 1000.
    return QLatin1Char('1') + digits;
}

QString Grams(const DecimalText& kg)
{
    // The added zeros guarantee three decimals: 1.5 gives "5000", cut to "500", so 1500 grams.
    const QString frac = kg.fracDigits + QStringLiteral("000");
    QString grams = kg.intDigits + frac.left(3);
    const QString rest = kg.fracDigits.mid(3);
    bool up = false;
    if (!rest.isEmpty()) {
        const QChar first = rest[0];
        bool moreThanHalf = false;
        for (qsizetype i = 1; i < rest.size(); ++i)
            moreThanHalf = moreThanHalf || rest[i] != QLatin1Char('0');
        // 1.2345 is exactly half and stays at the even 1234, 1.2355 goes up to 1236, and 1.23451
        // is past half and gives 1235.
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && moreThanHalf))
            up = true;
        else if (first == QLatin1Char('5'))
            up = (grams.back().unicode() - '0') % 2 == 1;  // a half goes to the even neighbour
    }
    if (up)
        grams = Increment(grams);
    while (grams.size() > 1 && grams.front() == QLatin1Char('0'))
        grams.remove(0, 1);
    // Tested after rounding and zero removal, so -0.0004 gives "0" without a sign.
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
    const auto value = WholeNumber(text);
    return value ? std::optional<qint64>(*value) : std::nullopt;
}
