#include "console/TAboutBox.h"

#include "platform/CaptionedControl.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The file of the working folder whose name matches without regard to case; empty when none.
QString WorkingFile(const QString& name)
{
    const QString path = FindFileNoCase(QDir::currentPath(), name);
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Informazioni Programma"));
    auto* column = new QVBoxLayout(this);
    for (auto [label, name] : {std::pair{&ProgramIcon, "ProgramIcon"},
                               {&ProductName, "ProductName"},
                               {&Version, "Version"},
                               {&Copyright, "Copyright"},
                               {&Comments, "Comments"},
                               {&Label1, "Label1"}}) {
        *label = NamedControl<QLabel>(this, QString::fromLatin1(name));
        column->addWidget(*label);
    }
    Label1->setText(QStringLiteral("WINDOWS XP ready"));
    Copyright->setText(QStringLiteral("Copyright (C) Orvane"));

    GroupBox1 = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox1"));
    GroupBox1->setTitle(QStringLiteral("SCHEDA CONTROLLO"));
    auto* board = new QFormLayout(GroupBox1);
    firmware = CaptionedControl<QLabel>(GroupBox1, QStringLiteral("firmware"), QStringLiteral("n.d."));
    TypeHard = CaptionedControl<QLabel>(GroupBox1, QStringLiteral("TypeHard"), QStringLiteral("n.d."));
    board->addRow(QStringLiteral("Firmware ="), firmware);
    board->addRow(QStringLiteral("Tipo App.="), TypeHard);
    column->addWidget(GroupBox1);

    OKButton = CaptionedControl<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(OKButton);
}

void TAboutBox::ShowProgramInfo(const QString& aboutNotice)
{
    // The program's version block, compiled in.
    Version->setText(QStringLiteral("Versione : " ORVANE_VERSION));
    Comments->setText(QStringLiteral("Programma Gestione Calibratrice"));
    ProductName->setText(QStringLiteral("Nome Prodotto : Orvane"));

    if (WorkingFile(QStringLiteral("Customer.jpg")).isEmpty() && WorkingFile(QStringLiteral("customer.bmp")).isEmpty())
        return;
    for (const char* name : {"cliente.jpg", "cliente.bmp", "Customer.jpg", "Customer.bmp"}) {
        const QString path = WorkingFile(QString::fromLatin1(name));
        if (!path.isEmpty()) {
            ProgramIcon->setPixmap(QPixmap(path));
            break;
        }
    }
    Copyright->setText(aboutNotice);
}
