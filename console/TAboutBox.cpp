#include "console/TAboutBox.h"

#include "platform/CaptionedControl.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Informazioni Programma"));
    auto* column = new QVBoxLayout(this);
    for (auto [label, name] : {std::pair{&ProgramIcon, "ProgramIcon"}, {&ProductName, "ProductName"},
                               {&Version, "Version"}, {&Copyright, "Copyright"}, {&Comments, "Comments"},
                               {&Label1, "Label1"}}) {
        *label = NamedControl<QLabel>(this, QString::fromLatin1(name));
        column->addWidget(*label);
    }
    Label1->setText(QStringLiteral("WINDOWS XP ready"));

    GroupBox1 = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox1"));
    GroupBox1->setTitle(QStringLiteral("SCHEDA CONTROLLO"));
    auto* board = new QFormLayout(GroupBox1);
    firmware = CaptionedControl<QLabel>(GroupBox1, QStringLiteral("firmware"), QStringLiteral("n.d."));
    TypeHard = CaptionedControl<QLabel>(GroupBox1, QStringLiteral("TypeHard"), QStringLiteral("n.d."));
    board->addRow(QStringLiteral("Firmware ="), firmware);
    board->addRow(QStringLiteral("Tipo App.="), TypeHard);
    column->addWidget(GroupBox1);

    OKButton = CaptionedControl<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(OKButton);
}
