#pragma once
// Program parameters "Parametri  Programma". Its public fields are settings that the rest of the
// program reads: the print font, the two automatic intervals and the three exchange folders.
#include <QDialog>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TParProg : public QDialog {
    Q_OBJECT
public:
    explicit TParProg(QWidget* parent = nullptr);

    QFont PrintFont;
    int AutoRefreshMinutes = 0;
    int AutoUpdateMinutes = 0;
    QString BarcodeDir;
    QString TraceDir;
    QString SecondTraceDir;

    QLabel* Label2;
    QLineEdit* bardirectory;
    QPushButton* Button3;
    QLabel* Label3;
    QLineEdit* delay_update;
    QSpinBox* UpDown2;
    QLabel* Label4;
    QLineEdit* Tracciabilita_dir;
    QPushButton* Button4;
    QLabel* Label5;
    QLineEdit* tracciabilita_dir_vk;
    QPushButton* Button5;
};
