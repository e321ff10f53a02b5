#include "setup/TTestOscilloscopio.h"

#include "platform/CaptionedControl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

QSpinBox* UpDown(QWidget* parent, const QString& name, int low, int high, int position)
{
    auto* upDown = NamedControl<QSpinBox>(parent, name);
    upDown->setRange(low, high);
    upDown->setValue(position);
    return upDown;
}

}  // namespace

TTestOscilloscopio::TTestOscilloscopio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestOscilloscopio"));
    setWindowTitle(QStringLiteral("Funzione Oscilloscopio"));
    auto* grid = new QGridLayout(this);

    Capture = CaptionedControl<QPushButton>(this, QStringLiteral("Capture"), QStringLiteral("Cattura"));
    Linea = CaptionedControl<QLabel>(this, QStringLiteral("Linea"), QStringLiteral("1"));
    UpDown1 = UpDown(this, QStringLiteral("UpDown1"), 1, 6, 1);
    Limite = CaptionedControl<QLabel>(this, QStringLiteral("Limite"), QStringLiteral("300"));
    UpDown2 = UpDown(this, QStringLiteral("UpDown2"), 100, 1000, 300);
    grid->addWidget(Capture, 0, 0);
    grid->addWidget(Linea, 0, 1);
    grid->addWidget(UpDown1, 0, 2);
    grid->addWidget(Limite, 0, 3);
    grid->addWidget(UpDown2, 0, 4);

    for (int i = 1; i <= 6; ++i) {
        // The first start edit is spelt in lower case.
        const QString start = (i == 1 ? QStringLiteral("inizio%1") : QStringLiteral("Inizio%1")).arg(i);
        Inizio[size_t(i)] = NamedControl<QLineEdit>(this, start);
        Fine[size_t(i)] = NamedControl<QLineEdit>(this, QStringLiteral("Fine%1").arg(i));
        grid->addWidget(Inizio[size_t(i)], i, 0);
        grid->addWidget(Fine[size_t(i)], i, 1);
    }

    Fase = NamedControl<QLineEdit>(this, QStringLiteral("Fase"));
    UpDown3 = UpDown(this, QStringLiteral("UpDown3"), 0, 99, 0);
    Update = CaptionedControl<QPushButton>(this, QStringLiteral("Update"), QStringLiteral("Aggiorna"));
    grid->addWidget(Fase, 7, 0);
    grid->addWidget(UpDown3, 7, 1);
    grid->addWidget(Update, 7, 2);

    int row = 1;
    for (auto [label, name] : {std::pair{&Tazza, "Tazza"}, {&Minimo, "Minimo"}, {&Massimo, "Massimo"},
                               {&media, "media"}, {&pmassimo, "pmassimo"}, {&pminimo, "pminimo"}}) {
        *label = NamedControl<QLabel>(this, QString::fromLatin1(name));
        grid->addWidget(*label, row++, 3);
    }
    media->setText(QStringLiteral("0000"));

    saveflag = CaptionedControl<QCheckBox>(this, QStringLiteral("saveflag"), QStringLiteral("Salva su File"));
    copertura = NamedControl<QLineEdit>(this, QStringLiteral("copertura"));
    grid->addWidget(saveflag, 8, 0);
    grid->addWidget(copertura, 8, 1);

    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Zoom"));
    Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Globale"));
    Button3 = CaptionedControl<QPushButton>(this, QStringLiteral("Button3"), QStringLiteral("Azzera passaggi."));
    Button4 = CaptionedControl<QPushButton>(this, QStringLiteral("Button4"), QStringLiteral("Analisi Onde"));
    grid->addWidget(Button1, 9, 0);
    grid->addWidget(Button2, 9, 1);
    grid->addWidget(Button3, 9, 2);
    grid->addWidget(Button4, 9, 3);
}
