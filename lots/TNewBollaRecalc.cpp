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

bool TNewBolla::RecalcLot()
{
    const TLotRecord& lot = state_.Lot;
    const bool grams = state_.Machine.TotalsInGrams == 1;
    const qint64 declared = WholeNumber(ui_.TotalePart->text()).value_or(0);
    const bool partita = ui_.Corr->isChecked() && declared != 0;
    const bool scarto = ui_.Pes->isChecked();

    std::array<qint64, 16> t{};
    qint64 worked = 0;
    for (int k = 1; k <= 15; ++k) {
        t[size_t(k)] = lot.GradeTotals[size_t(k)].value_or(0);
        worked += t[size_t(k)];
    }
    qint64 corrected = 0;
    for (int k = 1; k <= 15; ++k)
        corrected += gradeCorrection_[size_t(k)] ? t[size_t(k)] : 0;
    if (!scarto)
        corrected = worked;
    const qint64 uncorrected = worked - corrected;
    const qint64 sorting = lot.LotSortingRejects.value_or(0);
    const qint64 bench = lot.LotBenchRejects.value_or(0);
    const qint64 total = worked + sorting;

    if (!partita && !scarto) {
        SetUnitLabels(grams);
        for (int k = 1; k <= 15; ++k)
            ui_.TotC[size_t(k)]->setText(DisplayText(t[size_t(k)], grams));
        ui_.Lavorato->setText(DisplayText(worked, grams));
        // A reject without a figure keeps the text of its edit and counts nowhere.
        if (lot.LotBenchRejects)
            ui_.Pesato->setText(DisplayText(*lot.LotBenchRejects, grams));
        qint64 s = 0;
        if (lot.LotSortingRejects) {
            s = *lot.LotSortingRejects;
            ui_.NonPesato->setText(DisplayText(s, grams));
        }
        const qint64 base = worked + s;
        ui_.Totale->setText(DisplayText(base, grams));
        for (int k = 1; k <= 15; ++k)
            ui_.TotP[size_t(k)]->setText(PercentText({t[size_t(k)], base}));
        ui_.LavoratoP->setText(PercentText({worked, base}));
        ui_.PesatoP->setText(PercentText({}));
        ui_.NonPesatoP->setText(PercentText({s, base}));
        return false;
    }

    SetUnitLabels(grams && !partita);
    std::array<Share, 16> shares{};
    for (int k = 1; k <= 15; ++k)
        shares[size_t(k)] = {t[size_t(k)], total};
    Share lavorato{worked, total};
    const Share selezione{sorting, total};
    Share banchi{0, total};
    bool scartoError = false;

    if (scarto) {
        qint64 left = corrected;
        if (corrected > bench)
            left = corrected - bench;
        else
            scartoError = true;
        if (!ui_.Corr->isChecked())
            ui_.Pesato->setText(DisplayText(bench, grams));
        const qint64 v = left + uncorrected;
        if (!partita)
            ui_.Lavorato->setText(DisplayText(v, grams));
        for (int k = 1; k <= 15; ++k)
            if (gradeCorrection_[size_t(k)])
                t[size_t(k)] = Scale(left, {t[size_t(k)], corrected});
        if (!partita)
            for (int k = 1; k <= 15; ++k)
                ui_.TotC[size_t(k)]->setText(DisplayText(t[size_t(k)], grams));
        ui_.NonPesatoP->setText(PercentText(selezione));
        banchi = {bench, total};
        ui_.PesatoP->setText(PercentText(banchi));
        lavorato = {v, total};
        ui_.LavoratoP->setText(PercentText(lavorato));
        for (int k = 1; k <= 15; ++k) {
            shares[size_t(k)] = {t[size_t(k)], total};
            ui_.TotP[size_t(k)]->setText(PercentText(shares[size_t(k)]));
        }
        if (!partita)
            ui_.Totale->setText(DisplayText(total, grams));
    }

    if (partita) {
        const qint64 lotGrams = declared * 1000;
        for (int k = 1; k <= 15; ++k) {
            ui_.TotC[size_t(k)]->setText(KilogramText(Scale(lotGrams, shares[size_t(k)])));
            ui_.TotP[size_t(k)]->setText(PercentText(shares[size_t(k)]));
        }
        ui_.Lavorato->setText(KilogramText(Scale(lotGrams, lavorato)));
        ui_.LavoratoP->setText(PercentText(lavorato));
        ui_.Pesato->setText(KilogramText(Scale(lotGrams, banchi)));
        ui_.PesatoP->setText(PercentText(banchi));
        ui_.NonPesato->setText(KilogramText(Scale(lotGrams, selezione)));
        ui_.NonPesatoP->setText(PercentText(selezione));
        ui_.Totale->setText(PadLeft(QString::number(declared), 8));
    }

    if (scartoError) {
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
        if (grams) {
            *figure = GramsField(edit->text());
        } else if (edit->isModified()) {
            // Only what the operator typed: the other figures keep their full gram value.
            *figure = LotFigures::KilogramsToGramsRounded(edit->text()).value_or(0);
        }
    }
}
