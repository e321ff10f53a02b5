#pragma once
// Figures of the lot form: whole grams worked out exactly and the texts the form shows them in.
#include "storage/TLotRecord.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace LotFigures {

// The texts the lot form shows its figures in, as the lot report prints them.
struct Shown {
    std::array<QString, 16> Totals;    // [1..15]
    std::array<QString, 16> Percents;  // [1..15]
    QString Lavorato, LavoratoP, Pesato, PesatoP, NonPesato, NonPesatoP, Totale;
};

// What a recalculation of the lot's figures is asked for, as the lot form's boxes give it.
struct RecalcOptions {
    bool InGrams = false;
    qint64 Declared = 0;                     // the declared weight, whole kilograms
    bool DeclaredBox = false;                // "Partita": the figures spread over the declared weight
    bool BenchBox = false;                   // "Scarto": the bench rejects taken off the corrected grades
    std::array<bool, 16> GradeCorrection{};  // [1..15] the grades the bench rejects come off
};

// The texts a recalculation gives; none where the text shown stays as it is.
struct Recalculated {
    std::array<std::optional<QString>, 16> Totals;    // [1..15]
    std::array<std::optional<QString>, 16> Percents;  // [1..15]
    std::optional<QString> Lavorato, LavoratoP, Pesato, PesatoP, NonPesato, NonPesatoP, Totale;
    bool UnitInGrams = false;
    // The bench rejects are not less than the corrected grades: the correction cannot be applied.
    bool BenchCorrectionFailed = false;
};

// A share of two whole numbers; a share whose base is not positive is 0.
struct Share {
    qint64 num = 0;
    qint64 den = 0;
    bool Zero() const { return den <= 0; }
};

// value x share, rounded to the nearest whole number, a half to the even neighbour.
qint64 Scale(qint64 value, const Share& share);

// The integer right-justified in 8 characters (longer when it needs more).
QString GramsText(qint64 grams);
// grams / 1000 with one decimal, right-justified in 6, a half rounded away from zero.
QString KilogramText(qint64 grams);
// GramsText in gram mode, else KilogramText.
QString DisplayText(qint64 grams, bool inGrams);
// share x 100 with two decimals, at least 3 characters, a half rounded away from zero.
QString PercentText(const Share& share);

// Kilograms in a decimal text ('.' the decimal point, leading blanks allowed) as whole grams,
// worked out on the decimal digits and cut toward zero; nothing when the text is not a number.
std::optional<qint64> KilogramsToGrams(const QString& text);
// The same, a half rounded away from zero.
std::optional<qint64> KilogramsToGramsRounded(const QString& text);

// The texts of the lot's figures, their percentages and their unit, with the corrections asked for.
Recalculated Recalc(const TLotRecord& lot, const RecalcOptions& options);

// The texts shown after the recalculation: its texts, and those it leaves alone as they were.
Shown ShownAfter(const Recalculated& r, const Shown& before);

// The unit label of the figures' texts: "gr" or "Kg".
QString UnitLabel(bool inGrams);

}  // namespace LotFigures
