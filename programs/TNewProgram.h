#pragma once
// Program editor "Nuovo programma": the working copy of one sorting program.
#include <QDialog>

class QLabel;
#include <array>

class QLineEdit;

class TNewProgram : public QDialog {
    Q_OBJECT
public:
    explicit TNewProgram(QWidget* parent = nullptr);

    QLabel* Image1;  // the plant picture

    static constexpr int kBoundLength = 4;  // design length of the weight-bound edits

    // Rounding step of the bound edits; 0 or less means no rounding.
    int WeightStep = 0;
    // Exit rectangles on the plant picture, entries 1..24 used.
    std::array<int, 33> ypos{};
    std::array<int, 33> yposf{};
    std::array<int, 33> xpos{};
    std::array<int, 33> xposf{};
    std::array<int, 33> lpos{};

    std::array<QLineEdit*, 16> PesoCalMin{};  // [1..15]
    std::array<QLineEdit*, 16> PesoCalMax{};  // [1..15]
};
