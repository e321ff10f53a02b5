#pragma once
// Oscilloscope "Funzione Oscilloscopio": live trace of one line's cell.
#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TTestOscilloscopio : public QDialog {
    Q_OBJECT
public:
    explicit TTestOscilloscopio(QWidget* parent = nullptr);

    QPushButton* Capture = nullptr;
    QLabel* Linea = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* Limite = nullptr;
    QSpinBox* UpDown2 = nullptr;
    std::array<QLineEdit*, 7> Inizio{};  // inizio1, Inizio2..Inizio6 (index 0 unused)
    std::array<QLineEdit*, 7> Fine{};    // Fine1..Fine6
    QLineEdit* Fase = nullptr;
    QSpinBox* UpDown3 = nullptr;
    QPushButton* Update = nullptr;
    QLabel* Tazza = nullptr;
    QLabel* Minimo = nullptr;
    QLabel* Massimo = nullptr;
    QLabel* media = nullptr;
    QLabel* pmassimo = nullptr;
    QLabel* pminimo = nullptr;
    QCheckBox* saveflag = nullptr;
    QLineEdit* copertura = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
};
