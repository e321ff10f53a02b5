#pragma once
// Producer form "Nuovo Produttore": number (shown only), code and name.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TNewProduttore : public QDialog {
    Q_OBJECT
public:
    explicit TNewProduttore(QWidget* parent = nullptr);

    QLineEdit* num_prod = nullptr;
    QLineEdit* Cod_Prod = nullptr;
    QLineEdit* nome_prod = nullptr;
    QPushButton* Button1 = nullptr;
};
