#pragma once
// Lot form "Nuova Bolla": the lot header and the lot's weight distribution, recomputed from the
// current lot's figures with the optional declared-weight and bench-reject corrections.
#include "storage/SharedState.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTime;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

class TNewBolla : public QDialog {
    Q_OBJECT
public:
    // state: the program-wide state whose current lot, program, lists and machine settings the
    // form shows and edits.
    explicit TNewBolla(TSharedState& state, QWidget* parent = nullptr);

    bool Locked = false;
    // The grade bounds shown are multiplied by it; at least 1.
    int WeightMultiplier = 1;
    std::array<bool, 16> GradeCorrection{};  // [1..15]
    // Loads a sorting program into the current program; false when it is not found. Set by the
    // main window, which owns the program store.
    std::function<bool(int)> ProgramLoader;

    QLabel* NProgramma;
    QComboBox* Programma;
    QLineEdit* Numero;
    QDateEdit* DataBolla;
    QTimeEdit* TimeBolla;
    QLineEdit* CodProd;
    QLineEdit* NomeProd;
    QComboBox* Produttori;
    QPlainTextEdit* Note;
    QLineEdit* TotalePart;
    std::array<QLabel*, 16> NomeCal{};
    std::array<QLabel*, 16> PesoCal{};
    std::array<QLineEdit*, 16> TotC{};
    std::array<QLabel*, 16> TotP{};
    QLabel* Lavorato;
    QLabel* LavoratoP;
    QLineEdit* Pesato;
    QLabel* PesatoP;
    QLineEdit* NonPesato;
    QLabel* NonPesatoP;
    QLabel* Totale;
    QList<QLabel*> UnitLabels;  // the nineteen "gr" / "Kg" labels
    QCheckBox* Corr;
    QCheckBox* Pes;
    QPushButton* Button1;

    void SetUnitLabels(bool grams);
    void SetLotDateTime(const QDateTime& when);
    // The note's lines joined with CR LF, and the note set from such a text.
    QString NoteText() const;
    void SetNoteText(const QString& text);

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
    TSharedState& state_;
    // The grade, bench-reject and sorting-reject edits.
    QList<QLineEdit*> FigureEdits() const;
};
