/*
 * Turns the control unit's counter texts and a program's bounds and exit slots into the figures
 * and texts of a totals read. ComputeRunTotals reads the fifteen counters, scales them into grade
 * totals and splits the unscaled counts over the exits, using GradeMeanWeight to turn weight into
 * pieces. ExitNamesOf then needs those grade totals to pick a name for each exit. The remaining
 * functions stand alone and round half to even, so a tie goes to the even neighbour.
 */
#include "console/RunTotals.h"

#include "platform/NumberText.h"

#include <cmath>
#include <limits>

namespace {

qint64 WholeOrZero(const QString& text)
{
    return WholeNumber(text).value_or(0);
}

// A double rounded half to even into 64 bits, held at the limits.
qint64 RoundHalfEven(double v)
{
    // The conversion to qint64 is undefined for NaN and for values out of range, so these are
    // taken out first; 9.2e18 lies just below the 64-bit limit.
    if (std::isnan(v))
        return 0;
    constexpr double kMax = 9.2e18;
    if (v >= kMax)
        return std::numeric_limits<qint64>::max();
    if (v <= -kMax)
        return std::numeric_limits<qint64>::min();
    return qint64(std::nearbyint(v));
}

// numerator / denominator (denominator above 0) rounded half to even, on whole numbers.
qint64 DivideHalfEven(qint64 numerator, qint64 denominator)
{
    const bool negative = numerator < 0;
    // The magnitude is taken in unsigned arithmetic because the lowest qint64 has no positive
    // counterpart.
    const quint64 n = negative ? quint64(0) - quint64(numerator) : quint64(numerator);
    const quint64 d = quint64(denominator);
    quint64 q = n / d;
    const quint64 r = n % d;
    // Comparing r with d - r avoids doubling r, which could overflow. For 250 / 100, q is 2 and r
    // is 50, a tie on an even q, so 2 stays; 350 / 100 goes from 3 to 4.
    if (r > d - r || (r == d - r && q % 2 == 1))
        ++q;
    return negative ? -qint64(q) : qint64(q);
}

// A value in hundredths or tenths as text with that many decimals.
QString Decimals(qint64 scaled, int decimals)
{
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    // The sign is kept apart because the whole part may be 0: -5 with one decimal gives "-0.5".
    const bool negative = scaled < 0;
    const quint64 m = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    const QString text = QString::number(m / quint64(unit)) + QLatin1Char('.') +
                         QString::number(m % quint64(unit)).rightJustified(decimals, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

}  // namespace

qint64 GradeMeanWeight(const TProgramRecord& p, int g)
{
    const qint64 lo = p.GradeWeights[size_t(g - 1)].value_or(0);
    const qint64 hi = p.GradeWeights[size_t(g)].value_or(0);
    // An upper bound of 999 or more gives no midpoint: with a lower bound of 300 the mean becomes
    // (600 + 15) / 2 = 307. A missing bound counts 0.
    if (hi < 999)
        return (lo + hi) / 2;
    if (lo < 999)
        return (2 * lo + 15) / 2;
    return 250;
}

RunTotals ComputeRunTotals(const std::array<QString, 17>& counters, const TProgramRecord& program, int multiplier)
{
    RunTotals r;
    for (int g = 1; g <= 15; ++g) {
        const qint64 c = WholeOrZero(counters[size_t(g)]);
        r.GradeTotals[size_t(g)] = multiplier > 0 ? c * multiplier : c;
        const auto& exitSlots = program.GradeExits[size_t(g)];
        int n = 0;
        for (int a = 1; a <= 16; ++a)
            if (exitSlots[size_t(a)] != QLatin1String("00"))
                ++n;
        if (n > 0) {
            // The share comes from the unmultiplied counter and drops the remainder: 1000 over 3
            // slots gives 333 each. An exit named in two slots collects two shares.
            const qint64 share = c / n;
            const qint64 mean = GradeMeanWeight(program, g);
            for (int a = 1; a <= 16; ++a) {
                const QString& code = exitSlots[size_t(a)];
                if (code == QLatin1String("00"))
                    continue;
                const auto e = WholeNumber(code);
                if (!e || *e < 1 || *e > 16)
                    continue;
                r.ExitWeights[size_t(*e)] += share;
                r.ExitPieces[size_t(*e)] += mean > 0 ? share / mean : 0;
            }
        }
        r.WorkedTotal += r.GradeTotals[size_t(g)];
    }
    return r;
}

std::array<QString, 17> ExitNamesOf(const TProgramRecord& p, const std::array<qint64, 16>& gradeTotals)
{
    std::array<QString, 17> names;
    for (int e = 1; e <= 16; ++e) {
        int best = 0;
        for (int g = 1; g <= 15; ++g) {
            bool uses = false;
            for (int a = 1; a <= 16 && !uses; ++a) {
                const QString& code = p.GradeExits[size_t(g)][size_t(a)];
                uses = !code.isEmpty() && WholeNumber(code) == e;
            }
            // The strict comparison keeps the lower grade on a tie.
            if (uses && gradeTotals[size_t(g)] > 0 && (best == 0 || gradeTotals[size_t(g)] > gradeTotals[size_t(best)]))
                best = g;
        }
        names[size_t(e)] = best > 0 ? p.GradeNames[size_t(best)] : QString();
    }
    return names;
}

qint64 HourlyQuintals(double minutes, double grams)
{
    // Written as negations so that NaN also gives 0.
    if (!(minutes > 0) || !(grams > 0))
        return 0;
    return RoundHalfEven(grams / (minutes / 60.0) / 100000.0);
}

qint64 WindowCostLire(double minutes, double costPerMinute)
{
    return RoundHalfEven(minutes * costPerMinute);
}

QString ShownWeight(qint64 grams, bool inGrams)
{
    if (inGrams)
        return QString::number(grams).rightJustified(8);
    // Hundreds of grams are tenths of a kilogram: 1250 g is 12.5 tenths, a tie that goes to 12 and
    // shows "1.2".
    return Decimals(DivideHalfEven(grams, 100), 1).rightJustified(6);
}

QString ShownPercent(qint64 part, qint64 whole)
{
    // part x 10000 / whole hundredths of a percent; a part too large for that is worked in doubles.
    const double exact = double(part) * 10000.0 / double(whole);
    qint64 hundredths;
    // Below this bound part x 10000 stays under 9.0e18 and fits 64 bits. 1 of 3 gives 3333, shown
    // "33.33".
    if (std::fabs(double(part)) < 9.0e14)
        hundredths = DivideHalfEven(part * 10000, whole);
    else
        hundredths = RoundHalfEven(exact);
    return Decimals(hundredths, 2).rightJustified(3);
}
