/*
 * Builds a dialog in which three up-downs pick a grade, an exit and a number of pieces, and a
 * button sends them to the unit as one message of fixed width. Each up-down writes its value,
 * padded with blanks, into the label beside it, and the message is put together from those label
 * texts, not from the spin boxes. The weight lookup has to be handed over before Fill runs, or the
 * first weight stays blank. Fill also replaces the table of exits in use, which decides the colour
 * of the exit label.
 */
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
    // Room for four digits, enough for the largest piece count of 3000, plus 8 pixels of margin.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    // A label paints its Window colour only with auto fill on; ShowExitInUse depends on this to
    // turn Num_Usc red.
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
    ui_.Num_Cal = Field(this, QStringLiteral("Num_Cal"));
    ui_.UpDown_Cal = UpDown(this, QStringLiteral("UpDown_Cal"));
    ui_.Num_Usc = Field(this, QStringLiteral("Num_Usc"));
    ui_.UpDown_Usc = UpDown(this, QStringLiteral("UpDown_Usc"));
    ui_.Num_Pezzi = Field(this, QStringLiteral("Num_Pezzi"));
    ui_.UpDown1 = UpDown(this, QStringLiteral("UpDown1"));
    // The exit up-down gets its maximum in Fill, where the number of exits is known.
    ui_.UpDown_Cal->setMaximum(12);
    ui_.UpDown1->setMaximum(3000);
    ui_.Peso = CaptionedControl<QLabel>(this, QStringLiteral("Peso"), QStringLiteral("Peso"));
    ui_.Peso->setAlignment(Qt::AlignCenter);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Inizia"));
    connect(ui_.Button1, &QPushButton::clicked, this, &TContrCal::Button1Click);

    // Connected after the limits above are set, so that no handler runs while the dialog is still
    // being built.
    connect(ui_.UpDown_Cal, &QSpinBox::valueChanged, this, &TContrCal::UpDown_CalClick);
    connect(ui_.UpDown_Usc, &QSpinBox::valueChanged, this, &TContrCal::UpDown_UscClick);
    connect(ui_.UpDown1, &QSpinBox::valueChanged, this, &TContrCal::UpDown1Click);

    const QString captions[] = {QStringLiteral("Numero Calibro :"), QStringLiteral("Numero Uscita :"),
                                QStringLiteral("Numero Pezzi :")};
    for (int i = 0; i < 3; ++i)
        grid->addWidget(CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(i + 1), captions[i]), i, 0);
    grid->addWidget(ui_.Num_Cal, 0, 1);
    grid->addWidget(ui_.UpDown_Cal, 0, 2);
    grid->addWidget(ui_.Num_Usc, 1, 1);
    grid->addWidget(ui_.UpDown_Usc, 1, 2);
    grid->addWidget(ui_.Num_Pezzi, 2, 1);
    grid->addWidget(ui_.UpDown1, 2, 2);
    grid->addWidget(CaptionedControl<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Peso")), 3, 0, 1, 3,
                    Qt::AlignHCenter);
    grid->addWidget(ui_.Peso, 4, 0, 1, 3);
    grid->addWidget(ui_.Button1, 5, 0, 1, 3);
}

void TContrCal::SetGradeWeights(std::function<QString(int)> weightOfGrade)
{
    weightOfGrade_ = std::move(weightOfGrade);
}

void TContrCal::SetUnitLink(std::unique_ptr<cQZ98>* unitLink)
{
    // The address of the holder is kept, not the link itself, so the holder must outlive its use
    // here.
    unitLink_ = unitLink;
}

void TContrCal::Fill(int exitCount, const std::array<bool, 17>& exitsInUse)
{
    // The labels are written directly because setValue signals only a real change: if grade 1 is
    // still selected from the last showing, no handler runs. The texts have the handlers' widths
    // of 2, 2 and 4.
    ui_.Num_Cal->setText(QStringLiteral(" 1"));
    ui_.Num_Usc->setText(QStringLiteral(" 1"));
    ui_.Num_Pezzi->setText(QStringLiteral("  10"));
    ui_.UpDown_Cal->setMaximum(12);
    // With 0 exits the maximum would fall below the minimum of 1, and QSpinBox would lower its
    // minimum to match.
    ui_.UpDown_Usc->setMaximum(qMax(1, exitCount));
    ui_.UpDown1->setMaximum(3000);
    ui_.UpDown_Cal->setValue(1);
    ui_.UpDown_Usc->setValue(1);
    ui_.UpDown1->setValue(10);
    ui_.Peso->setText(weightOfGrade_ ? weightOfGrade_(1) : QString());
    exitInUse_ = exitsInUse;
    // Needed after the new table is in place: the setValue above may have coloured the label by
    // the previous one, or run no handler at all.
    ShowExitInUse();
}

bool TContrCal::ExitInUse(int exit) const
{
    // The range test comes first, so that an exit of 0 or above 16 gives false and never indexes
    // the array.
    return exit >= 1 && exit <= 16 && exitInUse_[size_t(exit)];
}

void TContrCal::UpDown_CalClick()
{
    const int grade = ui_.UpDown_Cal->value();
    ui_.Num_Cal->setText(PadLeft(QString::number(grade), 2));
    if (weightOfGrade_ && grade >= 1 && grade <= 12)
        ui_.Peso->setText(weightOfGrade_(grade));
}

void TContrCal::UpDown_UscClick()
{
    ui_.Num_Usc->setText(PadLeft(QString::number(ui_.UpDown_Usc->value()), 2));
    ShowExitInUse();
}

void TContrCal::UpDown1Click()
{
    ui_.Num_Pezzi->setText(PadLeft(QString::number(ui_.UpDown1->value()), 4));
}

void TContrCal::ShowExitInUse()
{
    const int exit = ui_.UpDown_Usc->value();
    const bool inUse = exit >= 1 && exit <= 16 && exitInUse_[size_t(exit)];
    QPalette palette = ui_.Num_Usc->palette();
    // Both colours are set in either case, so moving from an exit in use to a free one brings back
    // black on white.
    palette.setColor(QPalette::Window, inUse ? Qt::red : Qt::white);
    palette.setColor(QPalette::WindowText, inUse ? Qt::white : Qt::black);
    ui_.Num_Usc->setPalette(palette);
}

void TContrCal::Button1Click()
{
    // Without a link there is nothing to send and nothing to report as sent.
    if (!unitLink_ || !*unitLink_)
        return;
    // The fixed widths make the fields separable: grade 3, exit 12 and 250 pieces are " 3", "12"
    // and " 250", sent as "03120250".
    const QString argument = SpacesToZeros(ui_.Num_Cal->text() + ui_.Num_Usc->text() + ui_.Num_Pezzi->text());
    // A failed send has shown the link's own message; it is not reported as sent.
    if ((*unitLink_)->SendSimple(QStringLiteral("I"), argument))
        Messages().Information(QStringLiteral("Messaggio inviato!"));
}
