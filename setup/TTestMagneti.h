#pragma once
// Magnet test "Test Magneti": dynamic and static test of one exit's magnet.
#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class cQZ98;

class TTestMagneti : public QDialog {
    Q_OBJECT
public:
    explicit TTestMagneti(QWidget* parent = nullptr);

    // The exit texts: the up-down position in two digits ("01" to "30").
    void UpDown1Click();
    void UpDown2Click();
    // "Inizio" of each group: "U000" first when the other mode (or none) was on, then "U1"/"U2"
    // + the exit.
    void Button1Click();
    void Button2Click();

    // Before each showing: the main window's link holder (read at each use), no test sent yet.
    void Open(std::unique_ptr<cQZ98>* unitLink);
    // 0 no test sent yet, 1 dynamic, 2 static.
    int Mode() const { return mode_; }

private:
    void StartTest(int mode, const QLabel* exit);

    struct Controls {
        QGroupBox* GroupBox1 = nullptr;
        QLabel* UscitaDin = nullptr;
        QSpinBox* UpDown1 = nullptr;
        QPushButton* Button1 = nullptr;
        QGroupBox* GroupBox2 = nullptr;
        QLabel* UscitaStat = nullptr;
        QSpinBox* UpDown2 = nullptr;
        QPushButton* Button2 = nullptr;
    };
    Controls ui_;

    std::unique_ptr<cQZ98>* unitLink_ = nullptr;
    int mode_ = 0;
};
