#include "lots/LotFigures.h"

#include "platform/NumberText.h"
#include "storage/TextHelpers.h"

namespace LotFigures {

namespace {

// |num| / den rounded, a half away from zero; den > 0.
qint64 RoundAway(__int128 num, __int128 den)
{
    const bool negative = num < 0;
    const __int128 a = negative ? -num : num;
    const __int128 q = (2 * a + den) / (2 * den);
    return qint64(negative ? -q : q);
}

std::optional<qint64> Grams(const QString& text, bool roundHalfAway)
{
    const auto d = SplitDecimal(text);
    if (!d)
        return std::nullopt;
    const QString digits = d->intDigits + (d->fracDigits + QStringLiteral("000")).left(3);
    if (digits.size() > 18)
        return std::nullopt;
    qint64 grams = digits.isEmpty() ? 0 : digits.toLongLong();
    if (roundHalfAway && d->fracDigits.size() > 3 && d->fracDigits.at(3) >= QLatin1Char('5'))
        ++grams;
    return d->negative ? -grams : grams;
}

}  // namespace

qint64 Scale(qint64 value, const Share& share)
{
    if (share.Zero())
        return 0;
    const __int128 num = __int128(value) * share.num;
    const __int128 den = share.den;
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r += den;
        q -= 1;
    }
    // q <= exact < q + 1; r / den is the fraction.
    if (2 * r > den || (2 * r == den && (q % 2 != 0)))
        q += 1;
    return qint64(q);
}

QString GramsText(qint64 grams)
{
    return PadLeft(QString::number(grams), 8);
}

QString KilogramText(qint64 grams)
{
    const qint64 tenths = RoundAway(grams, 100);
    const qint64 whole = (tenths < 0 ? -tenths : tenths) / 10;
    const qint64 tenth = (tenths < 0 ? -tenths : tenths) % 10;
    const QString text = (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) + QLatin1Char('.') +
                         QString::number(tenth);
    return PadLeft(text, 6);
}

QString DisplayText(qint64 grams, bool inGrams)
{
    return inGrams ? GramsText(grams) : KilogramText(grams);
}

QString PercentText(const Share& share)
{
    const qint64 hundredths = share.Zero() ? 0 : RoundAway(__int128(share.num) * 10000, share.den);
    const qint64 a = hundredths < 0 ? -hundredths : hundredths;
    const QString text = (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) +
                         QLatin1Char('.') + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return PadLeft(text, 3);
}

std::optional<qint64> KilogramsToGrams(const QString& text)
{
    return Grams(text, false);
}

std::optional<qint64> KilogramsToGramsRounded(const QString& text)
{
    return Grams(text, true);
}

}  // namespace LotFigures
