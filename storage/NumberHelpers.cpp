/*
 * Converts weights held as text between two scales, giving a fixed substitute where a text is no
 * number. WholeNumber decides what counts as a number, except that DivideValue sends a text with a
 * point through WeightTextToGrams.
 */
#include "storage/NumberHelpers.h"

#include "platform/NumberText.h"
#include "storage/WeightText.h"

QString PadZeros(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

QString ScaleValue(const QString& text, int factor)
{
    if (text.isEmpty())
        return QString();
    const auto value = WholeNumber(text);
    if (!value)
        return QStringLiteral("0000");
    // The product is taken in 64 bits, so a large value cannot overflow int. A text of 15 with
    // factor 10 gives "0150".
    const qint64 scaled = factor > 0 ? qint64(*value) * factor : qint64(*value);
    // The zeros go after the sign: -15 is "-015", not "0-15".
    if (scaled < 0)
        return QLatin1Char('-') + PadZeros(QString::number(-scaled), 3);
    return PadZeros(QString::number(scaled), 4);
}

QString DivideValue(const QString& text, int divisor)
{
    if (text.isEmpty())
        return QString();
    if (divisor <= 0)
        return text;
    if (text.contains(QLatin1Char('.'))) {
        bool ok = false;
        // "1.250" becomes 1250 grams, and a divisor of 10 then gives "125".
        const qint64 grams = WeightTextToGrams(text).trimmed().toLongLong(&ok);
        return ok ? QString::number(grams / divisor) : QStringLiteral("0");
    }
    const auto value = WholeNumber(text);
    return value ? QString::number(*value / divisor) : QStringLiteral("0");
}

std::optional<int> IntegerValue(const QString& text, QString* error)
{
    const auto value = WholeNumber(text);
    if (!value && error)
        *error = QStringLiteral("'%1' non è un numero intero valido").arg(text);
    return value;
}
