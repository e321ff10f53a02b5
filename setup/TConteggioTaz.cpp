#include "setup/TConteggioTaz.h"

#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Link units (43 ms) of the start's work per turn of the window's loop.
constexpr quint16 kStartStep = 50;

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
    ui_.Label1 = Instruction(this, QStringLiteral("Label1"),
                             QStringLiteral("Marcare una tazza per il conteggio, poi premere il pulsante \"Inizia\". "),
                             true);
    ui_.Label3 = Instruction(this, QStringLiteral("Label3"), QStringLiteral("Passare un frutto sulla tazza marcata. "),
                             false);
    ui_.Label4 = Instruction(
        this, QStringLiteral("Label4"),
        QStringLiteral("Passare un frutto per la seconda volta sulla tazza marcata. il valore delle "
                       "tazze dovrebbe comparire nella casella \"Tazze rilevate\"."),
        false);
    ui_.Label2 = Instruction(this, QStringLiteral("Label2"), QStringLiteral("Tazze rilevate"), true);
    ui_.Edit1 = CaptionedControl<QLineEdit>(this, QStringLiteral("Edit1"), QStringLiteral("000"));
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(96);
    big.setBold(true);
    big.setItalic(true);
    ui_.Edit1->setFont(big);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Inizia"));
    ui_.Button2 = CaptionedControl<QPushButton>(this, QStringLiteral("Button2"), QStringLiteral("Fine"));
    ui_.Button2->setEnabled(false);
    ui_.Button3 = CaptionedControl<QPushButton>(this, QStringLiteral("Button3"), QStringLiteral("&Salva"));
    connect(ui_.Button3, &QPushButton::clicked, this, &QDialog::accept);
    for (QWidget* w :
         {static_cast<QWidget*>(ui_.Label1), static_cast<QWidget*>(ui_.Label3), static_cast<QWidget*>(ui_.Label4),
          static_cast<QWidget*>(ui_.Label2), static_cast<QWidget*>(ui_.Edit1), static_cast<QWidget*>(ui_.Button1),
          static_cast<QWidget*>(ui_.Button2), static_cast<QWidget*>(ui_.Button3)})
        column->addWidget(w);
    connect(ui_.Button1, &QPushButton::clicked, this, &TConteggioTaz::Button1Click);
    connect(ui_.Button2, &QPushButton::clicked, this, &TConteggioTaz::Button2Click);
    idle_ = new QTimer(this);
    idle_->setInterval(50);
    connect(idle_, &QTimer::timeout, this, [this] {
        if (isVisible())
            ApplicationEvents1Idle();
        else
            idle_->stop();
    });
    connect(this, &QDialog::finished, idle_, &QTimer::stop);
}

cQZ98* TConteggioTaz::Link() const
{
    return unitLink_ ? unitLink_->get() : nullptr;
}

bool TConteggioTaz::Counting() const
{
    return ui_.Button2->isEnabled();
}

void TConteggioTaz::SetStep(int step)
{
    ui_.Button1->setEnabled(step == 0);
    ui_.Button2->setEnabled(step != 0);
    ui_.Label1->setEnabled(step == 0);
    ui_.Label3->setEnabled(step == 1);
    ui_.Label4->setEnabled(step == 2);
}

// The step is reset before the timer starts, so the first tick finds no count running.
void TConteggioTaz::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    idle_->start();
}

void TConteggioTaz::FormShow()
{
    SetStep(0);
}

void TConteggioTaz::Button1Click()
{
    if (!Link() || starting_)
        return;
    starting_ = true;
    ui_.Button1->setEnabled(false);
    ContinueStart();
}

void TConteggioTaz::ContinueStart()
{
    cQZ98* link = Link();
    const cQZ98::StepResult step = link ? link->StepCupCountStart(100, 10000, kStartStep) : cQZ98::StepResult::Failed;
    if (step == cQZ98::StepResult::Waiting)
        return;
    // A start that failed has shown the link's message.
    starting_ = false;
    SetStep(step == cQZ98::StepResult::Replied ? 1 : 0);
}

void TConteggioTaz::CancelStart()
{
    if (!starting_)
        return;
    starting_ = false;
    if (cQZ98* link = Link())
        link->CancelCupCountStart();
    SetStep(0);
}

void TConteggioTaz::Button2Click()
{
    if (cQZ98* link = Link())
        link->StopCupCount();
    // Reached without a link as well, so the dialog can always leave a running count.
    SetStep(0);
}

void TConteggioTaz::ApplicationEvents1Idle()
{
    if (starting_) {
        ContinueStart();
        return;
    }
    cQZ98* link = Link();
    if (!link || !Counting())
        return;
    // A line split over two reads is kept by the link until its CR comes.
    for (QString text = link->ReadCupCountLine(10); !text.isEmpty(); text = link->ReadCupCountLine(0)) {
        if (!text.startsWith(QLatin1Char('y')))
            continue;
        const QString digits = text.left(text.size() - 1).mid(2, 4);
        ui_.Edit1->setText(digits);
        if (ui_.Label3->isEnabled()) {
            countedCups_ = 0;
            SetStep(2);
            continue;
        }
        // Digits that are not a whole number keep the previous count.
        bool ok = false;
        const int value = digits.trimmed().toInt(&ok);
        if (ok)
            countedCups_ = value;
    }
}
