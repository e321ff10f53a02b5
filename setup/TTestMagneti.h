#pragma once
// Magnet test "Test Magneti": dynamic and static test of one exit's magnet.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TTestMagneti : public QDialog {
    Q_OBJECT
public:
    explicit TTestMagneti(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* UscitaDin = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QPushButton* Button1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* UscitaStat = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QPushButton* Button2 = nullptr;
};
