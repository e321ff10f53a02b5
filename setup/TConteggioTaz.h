#pragma once
// Cup count "Conteggio Tazze": a marked cup passed twice gives the cups per line.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TConteggioTaz : public QDialog {
    Q_OBJECT
public:
    explicit TConteggioTaz(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};
