#pragma once
// Installation settings "Installazione", reached behind the installation password.
#include <QDialog>

class QComboBox;

class TInstallazione : public QDialog {
    Q_OBJECT
public:
    explicit TInstallazione(QWidget* parent = nullptr);

    // Tare type: 0 per line, 1 per cup, 2..7 incremental in steps of 1..6 g.
    QComboBox* tiptara;
};
