#pragma once
// Lot form "Nuova Bolla": the lot header and the lot's weight distribution, recomputed from the
// current lot's figures with the optional declared-weight and bench-reject corrections.
#include "lots/LotFigures.h"
#include "lots/LotReport.h"
#include "storage/SharedState.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class Dataset;
class LotStore;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QDateTime;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTime;
class QTimeEdit;

class TNewBolla : public QDialog {
    Q_OBJECT
public:
    // The maximum lengths of the header edits and of the declared weight's; each keeps one less.
    static constexpr int kNumeroLength = 7;
    static constexpr int kCodProdLength = 7;
    static constexpr int kNomeProdLength = 90;
    static constexpr int kTotalePartLength = 9;
    // The note keeps this many characters on its one line.
    static constexpr int kNoteLength = 30;

    // state: the program-wide state whose current lot, program, lists and machine settings the
    // form shows and edits.
    explicit TNewBolla(TSharedState& state, QWidget* parent = nullptr);

    // The figure edits are locked while a correction is on.
    bool Locked() const { return locked_; }
    int WeightMultiplier() const { return weightMultiplier_; }
    // The grade bounds shown are multiplied by it; at least 1.
    void SetWeightMultiplier(int multiplier);
    // Whether the bench-reject correction spreads over grade g.
    void SetGradeCorrection(int grade, bool corrected);
    // Loads a sorting program into the current program; false when it is not found. Set by the
    // main window, which owns the program store.
    void SetProgramLoader(std::function<bool(int)> loader);
    bool HasProgramLoader() const { return bool(programLoader_); }

    // The lot as the store read it: its program (none when its code is no number) at its row of the
    // program combo (-1: the row stays), its producer, figures, header, date and time. fromTable:
    // the figures as the table holds them and the producer's name from the producer combo only;
    // otherwise as bolle.dat's fields, the name from the record where the combo has no such producer.
    void ShowLot(const TLotRecord& lot, const std::optional<int>& program, int programRow, bool fromTable);
    // The last lot converted into the table, figures as the table holds them, at its time.
    void ShowConvertedLot(const TLotRecord& lot, const QDateTime& when);
    // No producer chosen, and the name of none.
    void ClearProducerChoice();
    // The operator's edits into lot: program code, figures in grams, header, date, time, note and
    // declared weight, in this order. False after the error box of a figure that is no number; with
    // wholeFigures also of one that the table cannot take. rejectTexts: the two reject edits as
    // grams texts, which the table takes as they are.
    bool TakeLot(TLotRecord& lot, bool wholeFigures, std::array<QString, 2>* rejectTexts = nullptr) const;
    // The edits taken into the current lot, which store keeps as lot n; false after an error box.
    bool StoreLot(const LotStore& store, int n);
    // Lot numberText read by store into the current lot, with its preloads, and shown; false when
    // its program is not loaded.
    bool LoadLot(const LotStore& store, const QString& numberText, int weightMultiplier,
                 std::array<QString, 13>& preload);
    // A new lot: program "01", figures 0, header empty.
    void ClearLot();
    // Lot code, producer code and name, note.
    void ShowHeader(const TLotRecord& header);
    void SetDeclaredWeight(const QString& text);
    void SetProgramCode(const QString& code);
    void SetCorrections(bool partita, bool scarto);
    void SetProducerNameVisible(bool visible);
    // The program combo's entries; the first one chosen.
    void ShowProgramNames(const QStringList& names);
    // The producer combo from the producers table; emptied without one.
    void FillProducers(Dataset* producers);
    QString ChosenProducerName() const;
    std::array<QString, 16> GradeNames() const;  // [1..15]
    void ShowGradeNames(const std::array<QString, 16>& names);
    QDate LotDate() const;
    QTime LotTime() const;
    // The figures' texts as the form shows them, and the form's figures set from such texts.
    LotFigures::Shown ShownFigures() const;
    void ShowFigures(const LotFigures::Shown& figures);
    // The unit the totals are shown in: "gr" or "Kg".
    QString UnitLabel() const;
    // The figures, their unit and the lot's date and time as the form shows them.
    LotReportFigures ShownReportFigures() const;

    void SetUnitLabels(bool grams);
    void SetLotDateTime(const QDateTime& when);
    // The note's lines joined with CR LF, and the note set from such a text.
    QString NoteText() const;
    void SetNoteText(const QString& text);

    // What the form's boxes, declared weight and grade corrections ask of a recalculation.
    LotFigures::RecalcOptions RecalcOptions() const;
    // Every figure, percentage and unit label of the form from the current lot's figures; true
    // only when the bench-reject correction could not be applied (its box is then cleared).
    bool RecalcLot();
    // The total and reject edits back into the current lot's figures.
    void ReadLotEdits();
    // Loads program n and shows its grade names and weight bands.
    void ShowProgramInLotForm(int n);

    // Handlers.
    void CorrClick();
    void TotC1Exit();
    void TotC1KeyPress();
    void NoteChange();
    void ProgrammaChange();
    void ProduttoriChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls {
        QLabel* NProgramma = nullptr;
        QComboBox* Programma = nullptr;
        QLineEdit* Numero = nullptr;
        QDateEdit* DataBolla = nullptr;
        QTimeEdit* TimeBolla = nullptr;
        QLineEdit* CodProd = nullptr;
        QLineEdit* NomeProd = nullptr;
        QComboBox* Produttori = nullptr;
        QPlainTextEdit* Note = nullptr;
        QLineEdit* TotalePart = nullptr;
        std::array<QLabel*, 16> NomeCal{};
        std::array<QLabel*, 16> PesoCal{};
        std::array<QLineEdit*, 16> TotC{};
        std::array<QLabel*, 16> TotP{};
        QLabel* Lavorato = nullptr;
        QLabel* LavoratoP = nullptr;
        QLineEdit* Pesato = nullptr;
        QLabel* PesatoP = nullptr;
        QLineEdit* NonPesato = nullptr;
        QLabel* NonPesatoP = nullptr;
        QLabel* Totale = nullptr;
        QList<QLabel*> UnitLabels;  // the nineteen "gr" / "Kg" labels
        QCheckBox* Corr = nullptr;
        QCheckBox* Pes = nullptr;
        QPushButton* Button1 = nullptr;
    };
    Controls ui_;
    TSharedState& state_;
    bool locked_ = false;
    int weightMultiplier_ = 1;
    std::array<bool, 16> gradeCorrection_{};  // [1..15]
    std::function<bool(int)> programLoader_;
    // The grade, bench-reject and sorting-reject edits.
    QList<QLineEdit*> FigureEdits() const;
};
