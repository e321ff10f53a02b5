#pragma once
// Lot form "Nuova Bolla".
#include <QDialog>

class TNewBolla : public QDialog {
    Q_OBJECT
public:
    explicit TNewBolla(QWidget* parent = nullptr);

    // The grade bounds shown are multiplied by it; at least 1.
    int WeightMultiplier = 1;
};
