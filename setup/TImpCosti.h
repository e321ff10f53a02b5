#pragma once
// Labour costs "Impostazione Costi": staff and hourly rates in lire, with their euro values.
#include "storage/TCostRecord.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The figures taken from the dialog for the running labour cost.
struct TTakenCosts {
    double CostPerMinute = 0;                  // lire per minute as CostoMinutoL shows it
    std::array<int, 4> CategoryPersons{};      // [1..3], 0 for a text that is not a whole number
    std::array<double, 4> CategoryLireHour{};  // [1..3], 0 for a text that is not a number
    qint64 RunCostLire = 0;                    // the crew's lire per minute, rounded half to even
};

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

    // The start-up fill: NPers1, CostoL1, NPers2, CostoL2, NPers3, CostoL3 from the stored texts.
    void SetCosts(const TCostRecord& costs);
    // The texts of the persons and lire edits, as typed, and the figures they give.
    TCostRecord CostTexts() const;
    TTakenCosts TakeCosts() const;

    // Shows the dialog with the texts it holds. True on "Salva", which takes place only when every
    // persons and lire text fits its field of c31.cst (a number from 0 to 99 and to 999999; a text
    // that is no number is kept as typed when it fits): otherwise an error box names the field and
    // the dialog stays open.
    bool Execute();

    // c31.cst written from costs, created first when the folder has none.
    static bool SaveCosts(const QString& dataDir, const TCostRecord& costs, QString* error);

    void Button1Click();

private:
    struct Controls {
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
    Controls ui_;

    // The persons and lire per hour of each category ([1..3]), 0 for a text that is no number.
    void TakeCrew(std::array<int, 4>& persons, std::array<double, 4>& lireHour) const;
    void LireChange(int category);
    void EuroChange(int category);
    QLineEdit* Persons(int category) const;
    QLineEdit* Lire(int category) const;
    QLineEdit* Euro(int category) const;
};
