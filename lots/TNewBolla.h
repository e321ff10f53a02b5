#pragma once
// Lot form "Nuova Bolla": the lot header and the lot's weight distribution.
#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTime;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class TNewBolla : public QDialog {
    Q_OBJECT
public:
    explicit TNewBolla(QWidget* parent = nullptr);

    bool Locked = false;
    // The grade bounds shown are multiplied by it; at least 1.
    int WeightMultiplier = 1;
    std::array<bool, 16> GradeCorrection{};  // [1..15]

    QLabel* NProgramma;
    QComboBox* Programma;
    QLineEdit* Numero;
    QDateEdit* DataBolla;
    QTimeEdit* TimeBolla;
    QLineEdit* CodProd;
    QLineEdit* NomeProd;
    QComboBox* Produttori;
    QLineEdit* Note;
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
};
