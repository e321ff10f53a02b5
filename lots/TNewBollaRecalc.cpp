// The lot form's recalculation of its figures.
#include "lots/TNewBolla.h"

#include "lots/LotFigures.h"
#include "platform/NumberText.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using LotFigures::DisplayText;
using LotFigures::KilogramText;
using LotFigures::PercentText;
using LotFigures::Scale;
using LotFigures::Share;

// Grades 1 to 15 are rescaled in a local copy, so the lot's own figures stay untouched and the
// form can be recalculated with either box on or off. The bench-reject step runs first and leaves
// its results as shares of the total; the declared-weight step then spreads the declared kilograms
// over those shares, so the two blocks cannot change places.
bool TNewBolla::RecalcLot()
{
    const TLotRecord& lot = state_.Lot;
    const bool grams = state_.Machine.TotalsInGrams == 1;
    // A declared weight that does not read as a whole number counts as 0, and 0 turns the
    // declared-weight correction off even with its box ticked.
    const qint64 declared = WholeNumber(TotalePart->text()).value_or(0);
    const bool partita = Corr->isChecked() && declared != 0;
    const bool scarto = Pes->isChecked();

    std::array<qint64, 16> t{};
    qint64 worked = 0;
    for (int k = 1; k <= 15; ++k) {
        t[size_t(k)] = lot.GradeTotals[size_t(k)].value_or(0);
        worked += t[size_t(k)];
    }
    qint64 corrected = 0;
    for (int k = 1; k <= 15; ++k)
        corrected += GradeCorrection[size_t(k)] ? t[size_t(k)] : 0;
    if (!scarto)
        corrected = worked;
    const qint64 uncorrected = worked - corrected;
    const qint64 sorting = lot.LotSortingRejects.value_or(0);
    const qint64 bench = lot.LotBenchRejects.value_or(0);
    // Bench rejects are not added here because the correction takes them out of the graded weight:
    // the reduced worked weight plus bench plus sorting gives this same total.
    const qint64 total = worked + sorting;

    if (!partita && !scarto) {
        SetUnitLabels(grams);
        for (int k = 1; k <= 15; ++k)
            TotC[size_t(k)]->setText(DisplayText(t[size_t(k)], grams));
        Lavorato->setText(DisplayText(worked, grams));
        // A reject without a figure keeps the text of its edit and counts nowhere.
        if (lot.LotBenchRejects)
            Pesato->setText(DisplayText(*lot.LotBenchRejects, grams));
        qint64 s = 0;
        if (lot.LotSortingRejects) {
            s = *lot.LotSortingRejects;
            NonPesato->setText(DisplayText(s, grams));
        }
        const qint64 base = worked + s;
        Totale->setText(DisplayText(base, grams));
        for (int k = 1; k <= 15; ++k)
            TotP[size_t(k)]->setText(PercentText({t[size_t(k)], base}));
        LavoratoP->setText(PercentText({worked, base}));
        PesatoP->setText(PercentText({}));
        NonPesatoP->setText(PercentText({s, base}));
        return false;
    }

    // Declared-weight figures are written in kilograms, so the labels must say so even on a
    // machine set to grams.
    SetUnitLabels(grams && !partita);
    std::array<Share, 16> shares{};
    for (int k = 1; k <= 15; ++k)
        shares[size_t(k)] = {t[size_t(k)], total};
    Share lavorato{worked, total};
    const Share selezione{sorting, total};
    Share banchi{0, total};
    bool scartoError = false;

    if (scarto) {
        // The flagged grades carry the bench rejects in proportion to their weight. With flagged
        // grades of 6000 and 3000, an unflagged 1000 and a bench reject of 900, corrected is 9000,
        // left is 8100 and v is 9100; the flagged grades become 5400 and 2700.
        qint64 left = corrected;
        if (corrected > bench)
            left = corrected - bench;
        else
            scartoError = true;
        if (!Corr->isChecked())
            Pesato->setText(DisplayText(bench, grams));
        const qint64 v = left + uncorrected;
        if (!partita)
            Lavorato->setText(DisplayText(v, grams));
        for (int k = 1; k <= 15; ++k)
            if (GradeCorrection[size_t(k)])
                t[size_t(k)] = Scale(left, {t[size_t(k)], corrected});
        if (!partita)
            for (int k = 1; k <= 15; ++k)
                TotC[size_t(k)]->setText(DisplayText(t[size_t(k)], grams));
        NonPesatoP->setText(PercentText(selezione));
        banchi = {bench, total};
        PesatoP->setText(PercentText(banchi));
        lavorato = {v, total};
        LavoratoP->setText(PercentText(lavorato));
        for (int k = 1; k <= 15; ++k) {
            shares[size_t(k)] = {t[size_t(k)], total};
            TotP[size_t(k)]->setText(PercentText(shares[size_t(k)]));
        }
        if (!partita)
            Totale->setText(DisplayText(total, grams));
    }

    if (partita) {
        // The declared kilograms become grams before they are shared out: 500 declared is 500000
        // g, and a grade with 5400 of a total of 10000 gets 270000 g, shown in kilograms.
        const qint64 lotGrams = declared * 1000;
        for (int k = 1; k <= 15; ++k) {
            TotC[size_t(k)]->setText(KilogramText(Scale(lotGrams, shares[size_t(k)])));
            TotP[size_t(k)]->setText(PercentText(shares[size_t(k)]));
        }
        Lavorato->setText(KilogramText(Scale(lotGrams, lavorato)));
        LavoratoP->setText(PercentText(lavorato));
        Pesato->setText(KilogramText(Scale(lotGrams, banchi)));
        PesatoP->setText(PercentText(banchi));
        NonPesato->setText(KilogramText(Scale(lotGrams, selezione)));
        NonPesatoP->setText(PercentText(selezione));
        Totale->setText(PadLeft(QString::number(declared), 8));
    }

    if (scartoError) {
        Pes->setChecked(false);
        return true;
    }
    return false;
}

// In kilogram mode an edit counts when its modified flag is set. QLineEdit clears that flag on
// setText, so figures written by RecalcLot are skipped until the operator types over them. A typed
// text that does not convert is stored as 0.
void TNewBolla::ReadLotEdits()
{
    TLotRecord& lot = state_.Lot;
    QList<std::pair<QLineEdit*, LotWeight*>> edits;
    for (int k = 1; k <= 15; ++k)
        edits.append({TotC[size_t(k)], &lot.GradeTotals[size_t(k)]});
    edits.append({Pesato, &lot.LotBenchRejects});
    edits.append({NonPesato, &lot.LotSortingRejects});
    const bool grams = state_.Machine.TotalsInGrams == 1;
    for (const auto& [edit, figure] : edits) {
        if (grams) {
            *figure = GramsField(edit->text());
        } else if (edit->isModified()) {
            // Only what the operator typed: the other figures keep their full gram value.
            *figure = LotFigures::KilogramsToGramsRounded(edit->text()).value_or(0);
        }
    }
}
