#pragma once
// Stored-weight test display "TEST NETTO MEMORIZZATO": cup, tare and net per line.
#include <QDialog>
#include <array>

class QLabel;

class TTestMem : public QDialog {
    Q_OBJECT
public:
    explicit TTestMem(QWidget* parent = nullptr);

    // Lines 1 to 6 (index 0 unused): Ntazza1..Ntazza4, NTazza5, NTazza6; Tara1..6; Netto1..6.
    std::array<QLabel*, 7> Ntazza{};
    std::array<QLabel*, 7> Tara{};
    std::array<QLabel*, 7> Netto{};
};
