#include "TParProg.h"

#include "NamedControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TParProg::TParProg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParProg"));
    setWindowTitle(QStringLiteral("Parametri  Programma"));
    auto* grid = new QGridLayout(this);

    Label3 = NamedControl<QLabel>(this, QStringLiteral("Label3"));
    Label3->setText(QStringLiteral("Agg. Tracciabilita"));
    delay_update = NamedControl<QLineEdit>(this, QStringLiteral("delay_update"));
    UpDown2 = NamedControl<QSpinBox>(this, QStringLiteral("UpDown2"));
    UpDown2->setRange(0, 59);
    UpDown2->setWrapping(false);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(delay_update, 0, 1);
    grid->addWidget(UpDown2, 0, 2);

    Label2 = NamedControl<QLabel>(this, QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("Directory Lettura Barcode"));
    bardirectory = NamedControl<QLineEdit>(this, QStringLiteral("bardirectory"));
    Button3 = NamedControl<QPushButton>(this, QStringLiteral("Button3"));
    Button3->setText(QStringLiteral("Seleziona Directory Corvenia"));
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(bardirectory, 1, 1);
    grid->addWidget(Button3, 1, 2);

    Label4 = NamedControl<QLabel>(this, QStringLiteral("Label4"));
    Label4->setText(QStringLiteral("Directory Tracciabilita"));
    Tracciabilita_dir = NamedControl<QLineEdit>(this, QStringLiteral("Tracciabilita_dir"));
    Button4 = NamedControl<QPushButton>(this, QStringLiteral("Button4"));
    Button4->setText(QStringLiteral("Seleziona Directory Tracciabilita"));
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(Tracciabilita_dir, 2, 1);
    grid->addWidget(Button4, 2, 2);

    Label5 = NamedControl<QLabel>(this, QStringLiteral("Label5"));
    Label5->setText(QStringLiteral("Directory Tracciabilita VORSKAPEL"));
    tracciabilita_dir_vk = NamedControl<QLineEdit>(this, QStringLiteral("tracciabilita_dir_vk"));
    Button5 = NamedControl<QPushButton>(this, QStringLiteral("Button5"));
    Button5->setText(QStringLiteral("Seleziona Dir Tracciabilita VORSKA"));
    grid->addWidget(Label5, 3, 0);
    grid->addWidget(tracciabilita_dir_vk, 3, 1);
    grid->addWidget(Button5, 3, 2);
}
