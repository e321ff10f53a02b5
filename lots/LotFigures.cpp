/*
 * Works out the lot form's weights in whole grams and writes them as grams, kilograms or
 * percentages. Recalc adds up the grades, then shows them plainly, or takes the bench rejects off
 * the chosen grades, or spreads the shares over the declared weight, or does the last two in that
 * order. Scale splits weights with a half going to the even neighbour, while the texts round a
 * half away from zero. A field Recalc leaves empty means the text on show stays, which ShownAfter
 * applies.
 */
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
    // Adding half of den before dividing rounds to nearest, and doubling both sides keeps that
    // exact for an odd den: 1250 / 100 becomes 2600 / 200 = 13.
    const __int128 q = (2 * a + den) / (2 * den);
    return qint64(negative ? -q : q);
}

std::optional<qint64> Grams(const QString& text, bool roundHalfAway)
{
    const auto d = SplitDecimal(text);
    if (!d)
        return std::nullopt;
    // The decimals are filled up or cut to three, so the joined digits are grams with no floating
    // point: 12.5 gives 12 and 500, hence 12500.
    const QString digits = d->intDigits + (d->fracDigits + QStringLiteral("000")).left(3);
    // Any 18-digit number fits in qint64, with room for the increment below.
    if (digits.size() > 18)
        return std::nullopt;
    qint64 grams = digits.isEmpty() ? 0 : digits.toLongLong();
    // The fourth decimal decides alone: 1.2345 gives 1234 cut and 1235 rounded. The sign goes on
    // afterwards, so negative values also round away from zero.
    if (roundHalfAway && d->fracDigits.size() > 3 && d->fracDigits.at(3) >= QLatin1Char('5'))
        ++grams;
    return d->negative ? -grams : grams;
}

}  // namespace

Recalculated Recalc(const TLotRecord& lot, const RecalcOptions& options)
{
    Recalculated r;
    const bool grams = options.InGrams;
    const qint64 declared = options.Declared;
    // A declared weight of 0 leaves nothing to spread over, so the box then counts as off.
    const bool partita = options.DeclaredBox && declared != 0;
    const bool scarto = options.BenchBox;

    std::array<qint64, 16> t{};
    qint64 worked = 0;
    for (int k = 1; k <= 15; ++k) {
        t[size_t(k)] = lot.GradeTotals[size_t(k)].value_or(0);
        worked += t[size_t(k)];
    }
    qint64 corrected = 0;
    for (int k = 1; k <= 15; ++k)
        corrected += options.GradeCorrection[size_t(k)] ? t[size_t(k)] : 0;
    if (!scarto)
        corrected = worked;
    const qint64 uncorrected = worked - corrected;
    const qint64 sorting = lot.LotSortingRejects.value_or(0);
    const qint64 bench = lot.LotBenchRejects.value_or(0);
    const qint64 total = worked + sorting;

    if (!partita && !scarto) {
        r.UnitInGrams = grams;
        for (int k = 1; k <= 15; ++k)
            r.Totals[size_t(k)] = DisplayText(t[size_t(k)], grams);
        r.Lavorato = DisplayText(worked, grams);
        // A reject without a figure keeps the text of its edit and counts nowhere.
        if (lot.LotBenchRejects)
            r.Pesato = DisplayText(*lot.LotBenchRejects, grams);
        qint64 s = 0;
        if (lot.LotSortingRejects) {
            s = *lot.LotSortingRejects;
            r.NonPesato = DisplayText(s, grams);
        }
        // The bench rejects stay out of the base: worked grades and sorting rejects alone make up
        // the 100%.
        const qint64 base = worked + s;
        r.Totale = DisplayText(base, grams);
        for (int k = 1; k <= 15; ++k)
            r.Percents[size_t(k)] = PercentText({t[size_t(k)], base});
        r.LavoratoP = PercentText({worked, base});
        r.PesatoP = PercentText({});
        r.NonPesatoP = PercentText({s, base});
        return r;
    }

    // Spread weights go through KilogramText whatever unit was asked for, so the label must
    // follow.
    r.UnitInGrams = grams && !partita;
    std::array<Share, 16> shares{};
    for (int k = 1; k <= 15; ++k)
        shares[size_t(k)] = {t[size_t(k)], total};
    Share lavorato{worked, total};
    const Share selezione{sorting, total};
    Share banchi{0, total};
    bool scartoError = false;

    if (scarto) {
        qint64 left = corrected;
        // Rejects equal to the corrected grades already fail; left then stays at corrected and the
        // scaling below changes no grade.
        if (corrected > bench)
            left = corrected - bench;
        else
            scartoError = true;
        if (!options.DeclaredBox)
            r.Pesato = DisplayText(bench, grams);
        const qint64 v = left + uncorrected;
        if (!partita)
            r.Lavorato = DisplayText(v, grams);
        // Each chosen grade gives up its proportional part: 6000 and 3000 with 1500 of rejects
        // leave 7500, so they become 5000 and 2500. The totals and shares below read t, so this
        // must come first.
        for (int k = 1; k <= 15; ++k)
            if (options.GradeCorrection[size_t(k)])
                t[size_t(k)] = Scale(left, {t[size_t(k)], corrected});
        if (!partita)
            for (int k = 1; k <= 15; ++k)
                r.Totals[size_t(k)] = DisplayText(t[size_t(k)], grams);
        r.NonPesatoP = PercentText(selezione);
        banchi = {bench, total};
        r.PesatoP = PercentText(banchi);
        // total is still the weight before the correction, so the rejects move from the worked
        // share to their own.
        lavorato = {v, total};
        r.LavoratoP = PercentText(lavorato);
        for (int k = 1; k <= 15; ++k) {
            shares[size_t(k)] = {t[size_t(k)], total};
            r.Percents[size_t(k)] = PercentText(shares[size_t(k)]);
        }
        if (!partita)
            r.Totale = DisplayText(total, grams);
    }

    if (partita) {
        // The shares are the corrected ones when the bench branch ran. With 1200 kilograms
        // declared, a share of 5000 in 10000 is 600000 grams, shown as 600.0.
        const qint64 lotGrams = declared * 1000;
        for (int k = 1; k <= 15; ++k) {
            r.Totals[size_t(k)] = KilogramText(Scale(lotGrams, shares[size_t(k)]));
            r.Percents[size_t(k)] = PercentText(shares[size_t(k)]);
        }
        r.Lavorato = KilogramText(Scale(lotGrams, lavorato));
        r.LavoratoP = PercentText(lavorato);
        r.Pesato = KilogramText(Scale(lotGrams, banchi));
        r.PesatoP = PercentText(banchi);
        r.NonPesato = KilogramText(Scale(lotGrams, selezione));
        r.NonPesatoP = PercentText(selezione);
        r.Totale = PadLeft(QString::number(declared), 8);
    }

    r.BenchCorrectionFailed = scartoError;
    return r;
}

Shown ShownAfter(const Recalculated& r, const Shown& before)
{
    Shown s = before;
    const auto take = [](QString& text, const std::optional<QString>& recalculated) {
        if (recalculated)
            text = *recalculated;
    };
    for (size_t k = 1; k <= 15; ++k) {
        take(s.Totals[k], r.Totals[k]);
        take(s.Percents[k], r.Percents[k]);
    }
    take(s.Lavorato, r.Lavorato);
    take(s.LavoratoP, r.LavoratoP);
    take(s.Pesato, r.Pesato);
    take(s.PesatoP, r.PesatoP);
    take(s.NonPesato, r.NonPesato);
    take(s.NonPesatoP, r.NonPesatoP);
    take(s.Totale, r.Totale);
    return s;
}

QString UnitLabel(bool inGrams)
{
    return inGrams ? QStringLiteral("gr") : QStringLiteral("Kg");
}

qint64 Scale(qint64 value, const Share& share)
{
    if (share.Zero())
        return 0;
    // The product of two gram figures can exceed 64 bits.
    const __int128 num = __int128(value) * share.num;
    const __int128 den = share.den;
    __int128 q = num / den;
    __int128 r = num % den;
    // Division truncates toward zero, so a negative remainder is brought into range and q lowered
    // to the floor: -7 / 2 goes from -3 rest -1 to -4 rest 1, and the tie keeps the even -4.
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
    // The sign is written separately because -500 grams has a whole part of 0, which would lose
    // the minus of -0.5.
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
    // Counted in hundredths of a percent: 2 / 3 gives 6667, written 66.67. The Zero test also
    // prevents a division by zero.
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
