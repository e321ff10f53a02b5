#pragma once
// Grade-correction flags "Caliber to Correct": one check box per grade 1..15.
#include <QDialog>
#include <array>

class QCheckBox;

class TCalibCorret : public QDialog {
    Q_OBJECT
public:
    explicit TCalibCorret(QWidget* parent = nullptr);

    std::array<QCheckBox*, 16> Calck{};  // [1..15]: Cal1ck .. Cal15ck
};
