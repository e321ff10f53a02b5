#pragma once
// Service password prompt "Password Accesso Servizio".
#include <QDialog>

class QLineEdit;
class QPushButton;

class Tpasswd : public QDialog {
    Q_OBJECT
public:
    explicit Tpasswd(QWidget* parent = nullptr);

    // "Entra": OK with at least one character typed, Cancel with none.
    void Button1Click();

    QLineEdit* passwd = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool event(QEvent* e) override;
};
