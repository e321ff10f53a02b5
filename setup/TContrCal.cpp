#include "TContrCal.h"

#include "Messages.h"
#include "CaptionedControl.h"
#include "TextHelpers.h"
#include "cQZ98.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QLabel* Field(QWidget* parent, const QString& name)
{
    auto* field = NamedControl<QLabel>(parent, name);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, Qt::white);
    field->setPalette(palette);
    return field;
}

QSpinBox* UpDown(QWidget* parent, const QString& name)
{
    auto* upDown = NamedControl<QSpinBox>(parent, name);
    upDown->setMinimum(1);
    return upDown;
}

}  // namespace

TContrCal::TContrCal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ContrCal"));
    setWindowTitle(QStringLiteral("Controllo Calibri"));
    auto* grid = new QGridLayout(this);
    Num_Cal = Field(this, QStringLiteral("Num_Cal"));
    UpDown_Cal = UpDown(this, QStringLiteral("UpDown_Cal"));
    Num_Usc = Field(this, QStringLiteral("Num_Usc"));
    UpDown_Usc = UpDown(this, QStringLiteral("UpDown_Usc"));
    Num_Pezzi = Field(this, QStringLiteral("Num_Pezzi"));
    UpDown1 = UpDown(this, QStringLiteral("UpDown1"));
    Peso = CaptionedControl<QLabel>(this, QStringLiteral("Peso"), QStringLiteral("Peso"));
    Peso->setAlignment(Qt::AlignCenter);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Inizia"));
    connect(Button1, &QPushButton::clicked, this, &TContrCal::Button1Click);

    grid->addWidget(Num_Cal, 0, 0);
    grid->addWidget(UpDown_Cal, 0, 1);
    grid->addWidget(Num_Usc, 1, 0);
    grid->addWidget(UpDown_Usc, 1, 1);
    grid->addWidget(Num_Pezzi, 2, 0);
    grid->addWidget(UpDown1, 2, 1);
    grid->addWidget(Peso, 3, 0, 1, 2);
    grid->addWidget(Button1, 4, 0, 1, 2);
}

void TContrCal::ShowExitInUse()
{
    const int exit = UpDown_Usc->value();
    const bool inUse = exit >= 1 && exit <= 16 && ExitInUse[size_t(exit)];
    QPalette palette = Num_Usc->palette();
    palette.setColor(QPalette::Window, inUse ? Qt::red : Qt::white);
    palette.setColor(QPalette::WindowText, inUse ? Qt::white : Qt::black);
    Num_Usc->setPalette(palette);
}

void TContrCal::Button1Click()
{
    // Without a link there is nothing to send and nothing to report as sent.
    if (!UnitLinkRef || !*UnitLinkRef)
        return;
    const QString argument = SpacesToZeros(Num_Cal->text() + Num_Usc->text() + Num_Pezzi->text());
    // A failed send has shown the link's own message; it is not reported as sent.
    if ((*UnitLinkRef)->SendSimple(QStringLiteral("I"), argument))
        Messages().Information(QStringLiteral("Messaggio inviato!"));
}
