#pragma once
// Labour costs "Impostazione Costi": staff and hourly rates in lire, with their euro values.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TImpCosti : public QDialog {
    Q_OBJECT
public:
    // Lire in one euro.
    static constexpr long double kLirePerEuro = 1936.27L;

    explicit TImpCosti(QWidget* parent = nullptr);

    // Crew cost per hour and per minute, in lire and euro, from the persons and lire edits;
    // a category whose texts are not numbers adds nothing.
    void RecalcCosts();
    // Each euro edit from its lire edit when that holds a whole number; the others stay.
    void ShowEuroCosts();

    QLineEdit* NPers1 = nullptr;
    QLineEdit* NPers2 = nullptr;
    QLineEdit* NPers3 = nullptr;
    QLineEdit* CostoL1 = nullptr;
    QLineEdit* CostoL2 = nullptr;
    QLineEdit* CostoL3 = nullptr;
    QLineEdit* CostoE1 = nullptr;
    QLineEdit* CostoE2 = nullptr;
    QLineEdit* CostoE3 = nullptr;
    QLabel* CostoCompL = nullptr;
    QLabel* CostoCompE = nullptr;
    QLabel* CostoMinutoL = nullptr;
    QLabel* CostoMinutoE = nullptr;
    QPushButton* Button1 = nullptr;
};
