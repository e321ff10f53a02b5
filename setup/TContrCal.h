#pragma once
// Grade check "Controllo Calibri": sends the unit a grade, an exit and a number of pieces to check.
#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class cQZ98;

class TContrCal : public QDialog {
    Q_OBJECT
public:
    explicit TContrCal(QWidget* parent = nullptr);

    // Num_Cal and Peso from the grade up-down (the grade's weight range of the main grade table).
    void UpDown_CalClick();
    // Num_Usc from the exit up-down, then its colour.
    void UpDown_UscClick();
    // Num_Pezzi from the pieces up-down, four characters.
    void UpDown1Click();
    // Num_Usc red with white text when the exit at UpDown_Usc is in use, else white with black.
    void ShowExitInUse();
    // "Inizia": "I" + grade, exit and pieces with blanks sent as '0', then "Messaggio inviato!"
    // when the unit took it.
    void Button1Click();

    QLabel* Num_Cal = nullptr;
    QSpinBox* UpDown_Cal = nullptr;
    QLabel* Num_Usc = nullptr;
    QSpinBox* UpDown_Usc = nullptr;
    QLabel* Num_Pezzi = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* Peso = nullptr;
    QPushButton* Button1 = nullptr;

    // The weight range texts PesoCal1..PesoCal12 of the main grade table.
    const std::array<QLabel*, 16>* GradeTableRef = nullptr;
    // The main window's link holder, read at each use.
    std::unique_ptr<cQZ98>* UnitLinkRef = nullptr;
    // Exits 1 to 16 (index 0 unused).
    std::array<bool, 17> ExitInUse{};
};
