#include "lots/TModDati.h"

#include "lots/LimitedEdit.h"
#include "platform/CaptionedControl.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TModDati::TModDati(const TProducerList& producers, QWidget* parent) : QDialog(parent), producers_(producers)
{
    setObjectName(QStringLiteral("ModDati"));
    setWindowTitle(QStringLiteral("Dati Bolla"));
    auto* form = new QFormLayout(this);
    Numero = LimitedEdit(this, QStringLiteral("Numero"), 7);
    Codice = LimitedEdit(this, QStringLiteral("Codice"), 7);
    Descrizione = LimitedEdit(this, QStringLiteral("Descrizione"), 21);
    produttori = NamedControl<QComboBox>(this, QStringLiteral("produttori"));
    Note = LimitedEdit(this, QStringLiteral("Note"), 31);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("&Salva"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Only the operator's choice runs the handler; a row selected from code does not.
    connect(produttori, &QComboBox::activated, this, &TModDati::produttoriChange);
    form->addRow(QStringLiteral("Codice Lotto:"), Numero);
    form->addRow(QStringLiteral("Codice :"), Codice);
    form->addRow(QStringLiteral("Descrizione :"), Descrizione);
    form->addRow(QStringLiteral("seleziona da database :"), produttori);
    form->addRow(QStringLiteral("Note :"), Note);
    form->addRow(Button1);
}

void TModDati::FormActivate()
{
    SavedNumero = Numero->text();
    SavedCodice = Codice->text();
    SavedDescrizione = Descrizione->text();
    SavedNote = Note->text();
}

void TModDati::produttoriChange()
{
    Descrizione->setText(produttori->currentText());
    const int row = produttori->currentIndex();
    const QStringList& codes = producers_.ProducerCodes;
    if (row >= 0 && row + 1 < codes.size())
        Codice->setText(codes[row + 1]);
}

bool TModDati::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(e);
}
