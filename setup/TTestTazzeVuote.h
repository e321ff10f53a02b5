#pragma once
// Empty-cup test "Test Tazze Vuote".
#include <QDialog>

class TTestTazzeVuote : public QDialog {
    Q_OBJECT
public:
    explicit TTestTazzeVuote(QWidget* parent = nullptr);

    // Grams per control-unit weight step; 0 or less means no scaling.
    int WeightStep = 0;
};
