// The lot form's recalculation of its figures.
#include "lots/TNewBolla.h"

#include "lots/LotFigures.h"
#include "platform/NumberText.h"
#include "storage/WeightText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

LotFigures::RecalcOptions TNewBolla::RecalcOptions() const
{
    // state_ and the controls are read afresh on each call, so an edit made since the last
    // recalculation counts. A total that is not a whole number goes in as 0.
    LotFigures::RecalcOptions options;
    options.InGrams = state_.Machine.TotalsInGrams == 1;
    options.Declared = WholeNumber(ui_.TotalePart->text()).value_or(0);
    options.DeclaredBox = ui_.Corr->isChecked();
    options.BenchBox = ui_.Pes->isChecked();
    options.GradeCorrection = gradeCorrection_;
    return options;
}

bool TNewBolla::RecalcLot()
{
    const LotFigures::Recalculated r = LotFigures::Recalc(state_.Lot, RecalcOptions());
    SetUnitLabels(r.UnitInGrams);
    // An absent text leaves the control as it is; a present but empty one clears it.
    const auto show = [](auto* control, const std::optional<QString>& text) {
        if (text)
            control->setText(*text);
    };
    // Grades are numbered 1 to 15, so slot 0 is passed over.
    for (int k = 1; k <= 15; ++k) {
        show(ui_.TotC[size_t(k)], r.Totals[size_t(k)]);
        show(ui_.TotP[size_t(k)], r.Percents[size_t(k)]);
    }
    show(ui_.Lavorato, r.Lavorato);
    show(ui_.LavoratoP, r.LavoratoP);
    show(ui_.Pesato, r.Pesato);
    show(ui_.PesatoP, r.PesatoP);
    show(ui_.NonPesato, r.NonPesato);
    show(ui_.NonPesatoP, r.NonPesatoP);
    show(ui_.Totale, r.Totale);
    if (r.BenchCorrectionFailed) {
        // The box is unticked after the figures are shown, and the true result tells the caller of
        // it. setChecked emits its signals before it returns.
        ui_.Pes->setChecked(false);
        return true;
    }
    return false;
}

void TNewBolla::ReadLotEdits()
{
    TLotRecord& lot = state_.Lot;
    QList<std::pair<QLineEdit*, LotWeight*>> edits;
    for (int k = 1; k <= 15; ++k)
        edits.append({ui_.TotC[size_t(k)], &lot.GradeTotals[size_t(k)]});
    edits.append({ui_.Pesato, &lot.LotBenchRejects});
    edits.append({ui_.NonPesato, &lot.LotSortingRejects});
    const bool grams = state_.Machine.TotalsInGrams == 1;
    for (const auto& [edit, figure] : edits) {
        // In grams each field is read back whole. In kilograms isModified decides: setText resets
        // that flag, so a figure put there by RecalcLot is not taken for typed input.
        if (grams) {
            *figure = GramsField(edit->text());
        } else if (edit->isModified()) {
            // Only what the operator typed: the other figures keep their full gram value.
            *figure = LotFigures::KilogramsToGramsRounded(edit->text()).value_or(0);
        }
    }
}
