/*
 * Asks for the service password and slows down repeated wrong entries. Ask shows the dialog,
 * Button1Click closes it as OK or Cancel depending on whether anything was typed, and
 * PasswordMatches then judges the text. The count of wrong entries lives in the object, so it
 * carries over from one Ask to the next only while the same dialog is kept.
 */
#include "setup/Tpasswd.h"

#include "platform/CaptionedControl.h"
#include "platform/ModalForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sodium.h>

Tpasswd::Tpasswd(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("passwd"));
    setWindowTitle(QStringLiteral("Password Accesso Servizio"));
    auto* column = new QVBoxLayout(this);
    ui_.Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Password"));
    ui_.passwd = NamedControl<QLineEdit>(this, QStringLiteral("passwd"));
    ui_.passwd->setEchoMode(QLineEdit::Password);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Entra"));
    ui_.Button1->setDefault(true);
    connect(ui_.Button1, &QPushButton::clicked, this, &Tpasswd::Button1Click);
    wait_ = new QTimer(this);
    wait_->setSingleShot(true);
    connect(wait_, &QTimer::timeout, ui_.Button1, [this] { ui_.Button1->setEnabled(true); });
    column->addWidget(ui_.Label1);
    column->addWidget(ui_.passwd);
    column->addWidget(ui_.Button1);
}

void Tpasswd::Button1Click()
{
    if (ui_.passwd->text().isEmpty())
        reject();
    else
        accept();
}

bool Tpasswd::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        ui_.passwd->setFocus();
    return QDialog::event(e);
}

bool Tpasswd::PasswordMatches(const QString& typed, const QString& stored)
{
    if (stored.startsWith(QLatin1String("$argon2id$"))) {
        // sodium_init must succeed before the library is used; it may be called again and then
        // returns 1, which passes this test.
        if (sodium_init() < 0)
            return false;
        const QByteArray hash = stored.toLatin1();
        const QByteArray text = typed.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), text.constData(), quint64(text.size())) == 0;
    }
    return typed == stored;
}

bool Tpasswd::Ask(const std::optional<QString>& stored)
{
    ui_.passwd->clear();
    // After several wrong passwords in a row "Entra" takes the next one only after a pause.
    if (wrongInARow_ >= kWrongBeforeWait) {
        // With the limit at 3, the prompt after the third wrong entry opens with Entra disabled
        // for 5000 ms; the single-shot timer enables it again.
        ui_.Button1->setEnabled(false);
        wait_->start(kWaitMs);
    }
    // A cancelled or empty prompt neither adds to the count nor resets it.
    if (ShowModal(*this) != QDialog::Accepted)
        return false;
    const QString typed = ui_.passwd->text();
    ui_.passwd->clear();
    // A missing stored password counts as a wrong entry too.
    if (stored && PasswordMatches(typed, *stored)) {
        wrongInARow_ = 0;
        return true;
    }
    ++wrongInARow_;
    return false;
}
