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
    num_prod = NamedControl<QLineEdit>(this, QStringLiteral("num_prod"));
    num_prod->setEnabled(false);
    Cod_Prod = NamedControl<QLineEdit>(this, QStringLiteral("Cod_Prod"));
    nome_prod = NamedControl<QLineEdit>(this, QStringLiteral("nome_prod"));
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(QStringLiteral("Numero"), num_prod);
    form->addRow(QStringLiteral("Codice"), Cod_Prod);
    form->addRow(QStringLiteral("Nome"), nome_prod);
    form->addRow(Button1);
    setTabOrder(nome_prod, Button1);
    setTabOrder(Button1, Cod_Prod);
    Cod_Prod->installEventFilter(this);
}

bool TNewProduttore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Cod_Prod && event->type() == QEvent::FocusOut)
        Cod_ProdExit();
    return QDialog::eventFilter(watched, event);
}

void TNewProduttore::Cod_ProdExit()
{
    const QString code = Cod_Prod->text();
    if (!OwnCode.isEmpty() && code.compare(OwnCode, Qt::CaseInsensitive) == 0)
        return;
    if (CodeExists && CodeExists(code)) {
        Cod_Prod->clear();
        Messages().Information(QStringLiteral("Codice produttore gia esistente, reinserire il codice!"));
    }
}
