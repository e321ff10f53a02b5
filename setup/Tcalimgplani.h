#pragma once
// Plant-map calibration: the rectangle of each exit 1..24 on the plant picture, in picture pixels.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

struct TExitCorners {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class Tcalimgplani : public QDialog {
    Q_OBJECT
public:
    explicit Tcalimgplani(QWidget* parent = nullptr);

    QLabel* Image1;  // the plant picture

    // Writes ExitCorners into the 96 edits as decimal texts.
    void ShowPlantPoints();

    std::array<TExitCorners, 25> ExitCorners;  // [1..24]

    std::array<QLineEdit*, 25> xini{};
    std::array<QLineEdit*, 25> yini{};
    std::array<QLineEdit*, 25> xfin{};
    std::array<QLineEdit*, 25> yfin{};
};
