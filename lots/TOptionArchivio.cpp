#include "lots/TOptionArchivio.h"

#include "platform/CaptionedControl.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TOptionArchivio::TOptionArchivio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionArchivio"));
    setWindowTitle(QStringLiteral("Opzioni Archivio Bolle"));
    auto* form = new QFormLayout(this);
    mysqlenable = CaptionedControl<QCheckBox>(this, QStringLiteral("mysqlenable"),
                                              QStringLiteral("Usa MYSQL database"));
    hostname = NamedControl<QLineEdit>(this, QStringLiteral("hostname"));
    username = NamedControl<QLineEdit>(this, QStringLiteral("username"));
    password = NamedControl<QLineEdit>(this, QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    tablebolle = NamedControl<QLineEdit>(this, QStringLiteral("tablebolle"));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Cancella"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("Salva e Esci"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(mysqlenable);
    form->addRow(QStringLiteral("Hostname"), hostname);
    form->addRow(QStringLiteral("UserName"), username);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(QStringLiteral("Nome Database"), tablebolle);
    form->addRow(buttons);
}
