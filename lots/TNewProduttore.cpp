/*
 * Builds the producer dialog and checks the code when its edit loses the focus. The event filter
 * passes the focus loss to Cod_ProdExit, which asks the caller's CodeExists and empties a taken
 * code. The caller sets CodeExists and the own code, fills the edits, shows the dialog and reads
 * them back with Producer; accepting stores nothing by itself.
 */
#include "lots/TNewProduttore.h"

#include "platform/CaptionedControl.h"
#include "platform/Messages.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TNewProduttore::TNewProduttore(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewProduttore"));
    setWindowTitle(QStringLiteral("Nuovo Produttore"));
    auto* form = new QFormLayout(this);
    ui_.num_prod = NamedControl<QLineEdit>(this, QStringLiteral("num_prod"));
    ui_.num_prod->setEnabled(false);
    ui_.Cod_Prod = NamedControl<QLineEdit>(this, QStringLiteral("Cod_Prod"));
    ui_.nome_prod = NamedControl<QLineEdit>(this, QStringLiteral("nome_prod"));
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(QStringLiteral("Numero"), ui_.num_prod);
    form->addRow(QStringLiteral("Codice"), ui_.Cod_Prod);
    form->addRow(QStringLiteral("Nome"), ui_.nome_prod);
    form->addRow(ui_.Button1);
    // Tab goes from the name to the button and from there to the code.
    setTabOrder(ui_.nome_prod, ui_.Button1);
    setTabOrder(ui_.Button1, ui_.Cod_Prod);
    ui_.Cod_Prod->installEventFilter(this);
}

bool TNewProduttore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_.Cod_Prod && event->type() == QEvent::FocusOut)
        Cod_ProdExit();
    // The event still goes on to the base class, so the edit handles its own focus loss.
    return QDialog::eventFilter(watched, event);
}

void TNewProduttore::Cod_ProdExit()
{
    const QString code = ui_.Cod_Prod->text();
    // Case is ignored: with own code "ab1", typing "AB1" passes.
    if (!ownCode_.isEmpty() && code.compare(ownCode_, Qt::CaseInsensitive) == 0)
        return;
    // An unset CodeExists would throw when called; without it no code counts as taken.
    if (CodeExists && CodeExists(code)) {
        ui_.Cod_Prod->clear();
        Messages().Information(QStringLiteral("Codice produttore gia esistente, reinserire il codice!"));
    }
}

void TNewProduttore::ShowProducer(const ProducerRecord& producer)
{
    ui_.nome_prod->setText(producer.Name);
    ui_.Cod_Prod->setText(producer.Code);
    ui_.num_prod->setText(producer.Number);
}

ProducerRecord TNewProduttore::Producer() const
{
    return {ui_.num_prod->text(), ui_.Cod_Prod->text(), ui_.nome_prod->text()};
}

void TNewProduttore::Clear()
{
    ui_.nome_prod->clear();
    ui_.num_prod->clear();
    ui_.Cod_Prod->clear();
    // SetOwnCode has to come after Clear, or the own code is lost.
    ownCode_.clear();
}
