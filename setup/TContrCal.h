#pragma once
// Grade check "Controllo Calibri": sends the unit a grade, an exit and a number of pieces to check.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QSpinBox;
class cQZ98;

class TContrCal : public QDialog {
    Q_OBJECT
public:
    explicit TContrCal(QWidget* parent = nullptr);

    // The weight range text of grade 1 to 12 (the main grade table's), read at each change of grade.
    void SetGradeWeights(std::function<QString(int)> weightOfGrade);
    // The main window's link holder, read at each use.
    void SetUnitLink(std::unique_ptr<cQZ98>* unitLink);
    // Before each showing: grade 1 with its weights, exit 1 of 1 to exitCount (at least 1), 10
    // pieces; exitsInUse are exits 1 to 16 (index 0 unused), and exit 1 is coloured by them.
    void Fill(int exitCount, const std::array<bool, 17>& exitsInUse);
    // Exit 1 to 16 is in use by the program (as Fill was given).
    bool ExitInUse(int exit) const;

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

private:
    struct Controls {
        QLabel* Num_Cal = nullptr;
        QSpinBox* UpDown_Cal = nullptr;
        QLabel* Num_Usc = nullptr;
        QSpinBox* UpDown_Usc = nullptr;
        QLabel* Num_Pezzi = nullptr;
        QSpinBox* UpDown1 = nullptr;
        QLabel* Peso = nullptr;
        QPushButton* Button1 = nullptr;
    };
    Controls ui_;

    std::function<QString(int)> weightOfGrade_;
    std::unique_ptr<cQZ98>* unitLink_ = nullptr;
    // Exits 1 to 16 (index 0 unused).
    std::array<bool, 17> exitInUse_{};
};
