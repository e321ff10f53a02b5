#pragma once
// Firmware upload progress "Caricamento in Corso".
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class Tupload_firmware : public QDialog {
    Q_OBJECT
public:
    explicit Tupload_firmware(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Firmware = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;

    QString FileName;
    qint32 ComNumber = 0;
    quint8 RunPending = 0;
};
