/*
 * Builds the about box and fills it in two independent steps. The constructor creates the labels,
 * the board group and the OK button, with placeholder texts where a value comes later.
 * ShowProgramInfo writes the program's texts and, when a customer picture is found in the working
 * folder, swaps in the logo and the notice; ShowBoard replaces the board placeholders.
 */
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
    // The path is tested here, so callers need only check for an empty string.
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Informazioni Programma"));
    auto* column = new QVBoxLayout(this);
    // The order of this list is the order of the labels from top to bottom.
    for (auto [label, name] : {std::pair{&ui_.ProgramIcon, "ProgramIcon"},
                               {&ui_.ProductName, "ProductName"},
                               {&ui_.Version, "Version"},
                               {&ui_.Copyright, "Copyright"},
                               {&ui_.Comments, "Comments"},
                               {&ui_.Label1, "Label1"}}) {
        *label = NamedControl<QLabel>(this, QString::fromLatin1(name));
        column->addWidget(*label);
    }
    ui_.Label1->setText(QStringLiteral("WINDOWS XP ready"));
    ui_.Copyright->setText(QStringLiteral("Copyright (C) Orvane"));

    ui_.GroupBox1 = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox1"));
    ui_.GroupBox1->setTitle(QStringLiteral("SCHEDA CONTROLLO"));
    auto* board = new QFormLayout(ui_.GroupBox1);
    // Both board values read "n.d." until ShowBoard is called.
    ui_.firmware = CaptionedControl<QLabel>(ui_.GroupBox1, QStringLiteral("firmware"), QStringLiteral("n.d."));
    ui_.TypeHard = CaptionedControl<QLabel>(ui_.GroupBox1, QStringLiteral("TypeHard"), QStringLiteral("n.d."));
    board->addRow(QStringLiteral("Firmware ="), ui_.firmware);
    board->addRow(QStringLiteral("Tipo App.="), ui_.TypeHard);
    column->addWidget(ui_.GroupBox1);

    ui_.OKButton = CaptionedControl<QPushButton>(this, QStringLiteral("OKButton"), QStringLiteral("OK"));
    ui_.OKButton->setDefault(true);
    connect(ui_.OKButton, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(ui_.OKButton);
}

void TAboutBox::ShowProgramInfo(const QString& aboutNotice)
{
    // The program's version block, compiled in.
    ui_.Version->setText(QStringLiteral("Versione : " ORVANE_VERSION));
    ui_.Comments->setText(QStringLiteral("Programma Gestione Calibratrice"));
    ui_.ProductName->setText(QStringLiteral("Nome Prodotto : Orvane"));

    if (WorkingFile(QStringLiteral("Customer.jpg")).isEmpty() && WorkingFile(QStringLiteral("customer.bmp")).isEmpty())
        return;
    // The order is the priority, and the first file found wins: cliente.jpg is taken before
    // Customer.jpg when both exist.
    for (const char* name : {"cliente.jpg", "cliente.bmp", "Customer.jpg", "Customer.bmp"}) {
        const QString path = WorkingFile(QString::fromLatin1(name));
        if (!path.isEmpty()) {
            ui_.ProgramIcon->setPixmap(QPixmap(path));
            break;
        }
    }
    ui_.Copyright->setText(aboutNotice);
}

void TAboutBox::ShowBoard(const QString& firmwareVersion, const QString& boardType)
{
    ui_.firmware->setText(firmwareVersion);
    ui_.TypeHard->setText(boardType);
}
