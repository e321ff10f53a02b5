#pragma once
// Oscilloscope "Funzione Oscilloscopio": live trace of one line's cell, filled by the main loop.
#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class cQZ98;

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

    std::unique_ptr<cQZ98>* UnitLinkRef = nullptr;
    // 1 while a capture runs; the main loop takes trace records only while it is above 0.
    int Running = 0;
    int BasePhase = 0;
    int WindowStart = 0;
    int WindowEnd = 0;
    int HighestMean = 0;
    int LowestMean = 9999;
    std::array<qint32, 101> Samples{};      // positions 1..100
    int NewPhase = 0;
    std::array<qint32, 501> PassCounts{};   // cups 1..500
};
