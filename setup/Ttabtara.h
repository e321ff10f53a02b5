#pragma once
// Cup tare table "TABELLA TARA": one row per cup, the tares of lines 1 to 6.
#include <QDialog>
#include <memory>

class QPushButton;
class QTableWidget;
class cQZ98;

class Ttabtara : public QDialog {
    Q_OBJECT
public:
    explicit Ttabtara(QWidget* parent = nullptr);

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* Button1 = nullptr;

    std::unique_ptr<cQZ98>* UnitLinkRef = nullptr;
    QString RequestArg;
    int CupCount = 0;
};
