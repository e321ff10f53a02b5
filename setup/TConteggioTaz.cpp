#include "setup/TConteggioTaz.h"

#include "platform/CaptionedControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Instruction(QWidget* parent, const QString& name, const QString& text, bool active)
{
    auto* label = CaptionedControl<QLabel>(parent, name, text);
    label->setWordWrap(true);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setEnabled(active);
    return label;
}

}  // namespace

TConteggioTaz::TConteggioTaz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConteggioTaz"));
    setWindowTitle(QStringLiteral("Conteggio Tazze"));
    auto* column = new QVBoxLayout(this);
    Label1 = Instruction(this, QStringLiteral("Label1"),
                         QStringLiteral("Marcare una tazza per il conteggio, poi premere il pulsante \"Inizia\". "),
                         true);
    Label3 = Instruction(this, QStringLiteral("Label3"), QStringLiteral("Passare un frutto sulla tazza marcata. "),
                         false);
    Label4 = Instruction(this, QStringLiteral("Label4"),
                         QStringLiteral("Passare un frutto per la seconda volta sulla tazza marcata. il valore delle "
                                        "tazze dovrebbe comparire nella casella \"Tazze rilevate\"."),
                         false);
    Label2 = Instruction(this, QStringLiteral("Label2"), QStringLiteral("Tazze rilevate"), true);
    Edit1 = CaptionedControl<QLineEdit>(this, QStringLiteral("Edit1"), QStringLiteral("000"));
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(96);
    big.setBold(true);
    big.setItalic(true);
    Edit1->setFont(big);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Inizia"));
    Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Fine"));
    Button2->setEnabled(false);
    Button3 = CaptionedControl<QPushButton>(this, QStringLiteral("Button3"), QStringLiteral("Salva"));
    connect(Button3, &QPushButton::clicked, this, &QDialog::accept);
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3)})
        column->addWidget(w);
}
