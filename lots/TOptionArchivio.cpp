/*
 * Builds the archive options dialog and runs it as one call. Edit fills the controls from the
 * options given, shows the dialog modally and returns a new set of options, or nothing when it was
 * not accepted. Storing the result is left to the caller.
 */
#include "lots/TOptionArchivio.h"

#include "platform/CaptionedControl.h"
#include "platform/ModalForm.h"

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
    ui_.mysqlenable = CaptionedControl<QCheckBox>(this, QStringLiteral("mysqlenable"),
                                                  QStringLiteral("Usa MYSQL database"));
    ui_.hostname = NamedControl<QLineEdit>(this, QStringLiteral("hostname"));
    ui_.username = NamedControl<QLineEdit>(this, QStringLiteral("username"));
    ui_.password = NamedControl<QLineEdit>(this, QStringLiteral("password"));
    ui_.password->setEchoMode(QLineEdit::Password);
    ui_.tablebolle = NamedControl<QLineEdit>(this, QStringLiteral("tablebolle"));
    auto* buttons = new QDialogButtonBox(this);
    // The roles, not the captions, decide which signal a button raises: RejectRole leads to
    // rejected, AcceptRole to accepted.
    buttons->addButton(QStringLiteral("Cancella"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("Salva e Esci"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(ui_.mysqlenable);
    form->addRow(QStringLiteral("Hostname"), ui_.hostname);
    form->addRow(QStringLiteral("UserName"), ui_.username);
    form->addRow(QStringLiteral("Password"), ui_.password);
    form->addRow(QStringLiteral("Nome Database"), ui_.tablebolle);
    form->addRow(buttons);
}

std::optional<ArchiveOptions> TOptionArchivio::Edit(const QString& caption, const ArchiveOptions& shown)
{
    // Each control is filled again on every call, so edits left from a cancelled showing do not
    // reappear.
    ui_.mysqlenable->setChecked(shown.InMySql);
    ui_.hostname->setText(shown.HostName);
    ui_.username->setText(shown.UserName);
    ui_.password->setText(shown.Password);
    ui_.tablebolle->setText(shown.TableName);
    setWindowTitle(caption);
    const bool ok = ShowModal(*this) == QDialog::Accepted;
    // The password is copied out and its edit emptied before the result is looked at, so the
    // cancelled path clears it too. The copy keeps its text, since QString detaches on change.
    const QString password = ui_.password->text();
    ui_.password->clear();
    if (!ok)
        return std::nullopt;
    return ArchiveOptions{ui_.mysqlenable->isChecked(), ui_.hostname->text(), ui_.username->text(), password,
                          ui_.tablebolle->text()};
}
