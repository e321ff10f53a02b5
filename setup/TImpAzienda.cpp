#include "TImpAzienda.h"

#include "CaptionedControl.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TImpAzienda::TImpAzienda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImpAzienda"));
    setWindowTitle(QStringLiteral("Impostazione Azienda"));
    auto* column = new QVBoxLayout(this);
    Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Intestazione Azienda"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    RichEdit1 = NamedControl<QPlainTextEdit>(this, QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Salva = CaptionedControl<QPushButton>(this, QStringLiteral("Salva"), QStringLiteral("Salva"));
    connect(Salva, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(Label1);
    column->addWidget(RichEdit1);
    column->addWidget(Salva);
}
