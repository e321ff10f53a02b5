#include "Tpasswd.h"

#include "CaptionedControl.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tpasswd::Tpasswd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("passwd"));
    setWindowTitle(QStringLiteral("Password Accesso Servizio"));
    auto* column = new QVBoxLayout(this);
    passwd = NamedControl<QLineEdit>(this, QStringLiteral("passwd"));
    passwd->setEchoMode(QLineEdit::Password);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Entra"));
    connect(Button1, &QPushButton::clicked, this, &Tpasswd::Button1Click);
    column->addWidget(passwd);
    column->addWidget(Button1);
}

void Tpasswd::Button1Click()
{
    if (passwd->text().isEmpty())
        reject();
    else
        accept();
}

bool Tpasswd::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        passwd->setFocus();
    return QDialog::event(e);
}
