#pragma once
// About box "Informazioni Programma", with the control unit's firmware and board type.
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The labels of the program's version block, then the customer's logo of the working folder
    // with the notice in place of the copyright line.
    void ShowProgramInfo(const QString& aboutNotice);

    // The control unit's firmware version and board type.
    void ShowBoard(const QString& firmwareVersion, const QString& boardType);

private:
    struct Controls {
        QLabel* ProgramIcon = nullptr;
        QLabel* ProductName = nullptr;
        QLabel* Version = nullptr;
        QLabel* Copyright = nullptr;
        QLabel* Comments = nullptr;
        QLabel* Label1 = nullptr;
        QPushButton* OKButton = nullptr;
        QGroupBox* GroupBox1 = nullptr;
        QLabel* firmware = nullptr;
        QLabel* TypeHard = nullptr;
    };
    Controls ui_;
};
