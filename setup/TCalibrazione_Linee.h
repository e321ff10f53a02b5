#pragma once
// Line calibration "Calibrazione Linee".
#include <QDialog>

class QLineEdit;

class TCalibrazione_Linee : public QDialog {
    Q_OBJECT
public:
    explicit TCalibrazione_Linee(QWidget* parent = nullptr);

    QLineEdit* PesoCamp;  // sample weight

    // The sample weight is brought down to a multiple of this step.
    int WeightStep = 0;
};
