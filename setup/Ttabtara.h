#pragma once
// Cup tare table "TABELLA TARA": one row per cup, the tares of lines 1 to 6.
#include <QDialog>

class QPushButton;
class QTableWidget;

class Ttabtara : public QDialog {
    Q_OBJECT
public:
    explicit Ttabtara(QWidget* parent = nullptr);

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* Button1 = nullptr;
};
