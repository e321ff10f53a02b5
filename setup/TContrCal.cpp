#include "setup/TContrCal.h"

#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"
#include "platform/Messages.h"
#include "platform/UpDownArrows.h"
#include "storage/TextHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

QLabel* Field(QWidget* parent, const QString& name)
{
    auto* field = NamedControl<QLabel>(parent, name);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    field->setAutoFillBackground(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Window, Qt::white);
    field->setPalette(palette);
    return field;
}

QSpinBox* UpDown(QWidget* parent, const QString& name)
{
    auto* upDown = NamedControl<UpDownArrows>(parent, name);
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
    UpDown_Cal->setMaximum(12);
    UpDown1->setMaximum(3000);
    Peso = CaptionedControl<QLabel>(this, QStringLiteral("Peso"), QStringLiteral("Peso"));
    Peso->setAlignment(Qt::AlignCenter);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Inizia"));
    connect(Button1, &QPushButton::clicked, this, &TContrCal::Button1Click);

    connect(UpDown_Cal, &QSpinBox::valueChanged, this, &TContrCal::UpDown_CalClick);
    connect(UpDown_Usc, &QSpinBox::valueChanged, this, &TContrCal::UpDown_UscClick);
    connect(UpDown1, &QSpinBox::valueChanged, this, &TContrCal::UpDown1Click);

    const QString captions[] = {QStringLiteral("Numero Calibro :"), QStringLiteral("Numero Uscita :"),
                                QStringLiteral("Numero Pezzi :")};
    for (int i = 0; i < 3; ++i)
        grid->addWidget(CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(i + 1), captions[i]), i, 0);
    grid->addWidget(Num_Cal, 0, 1);
    grid->addWidget(UpDown_Cal, 0, 2);
    grid->addWidget(Num_Usc, 1, 1);
    grid->addWidget(UpDown_Usc, 1, 2);
    grid->addWidget(Num_Pezzi, 2, 1);
    grid->addWidget(UpDown1, 2, 2);
    grid->addWidget(CaptionedControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Peso")), 3, 0, 1, 3,
                    Qt::AlignHCenter);
    grid->addWidget(Peso, 4, 0, 1, 3);
    grid->addWidget(Button1, 5, 0, 1, 3);
}

void TContrCal::UpDown_CalClick()
{
    const int grade = UpDown_Cal->value();
    Num_Cal->setText(PadLeft(QString::number(grade), 2));
    if (GradeTableRef && grade >= 1 && grade <= 12 && (*GradeTableRef)[size_t(grade)])
        Peso->setText((*GradeTableRef)[size_t(grade)]->text());
}

void TContrCal::UpDown_UscClick()
{
    Num_Usc->setText(PadLeft(QString::number(UpDown_Usc->value()), 2));
    ShowExitInUse();
}

void TContrCal::UpDown1Click()
{
    Num_Pezzi->setText(PadLeft(QString::number(UpDown1->value()), 4));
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
