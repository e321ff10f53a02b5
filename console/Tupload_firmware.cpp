#include "Tupload_firmware.h"

#include "CaptionedControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

Tupload_firmware::Tupload_firmware(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("upload_firmware"));
    setWindowTitle(QStringLiteral("Caricamento in Corso"));
    auto* grid = new QGridLayout(this);
    QFont bold = font();
    bold.setBold(true);
    auto label = [&](const QString& name, const QString& text) {
        auto* l = NamedControl<QLabel>(this, name);
        l->setText(text);
        l->setFont(bold);
        return l;
    };
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Caricamento Firmware Calibratrice"));
    ProgressBar1 = NamedControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("Kernel Version:"));
    Firmware = label(QStringLiteral("Firmware"), QStringLiteral("--"));
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Cancella"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(ProgressBar1, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Firmware, 2, 1);
    grid->addWidget(Button1, 3, 1);
}
