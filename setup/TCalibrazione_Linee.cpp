#include "setup/TCalibrazione_Linee.h"

#include "link/Global.h"
#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"
#include "platform/NumberText.h"
#include "setup/TestDisplay.h"
#include "storage/NumberHelpers.h"
#include "storage/TextHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kStopFrame = 8;
constexpr int kFrames = 16;

// Keeps numbers in a four-place column, so 980 takes the same width as 1020.
QString Width4(int value)
{
    return PadLeft(QString::number(value), 4);
}

}  // namespace

TAnimate::TAnimate(QWidget* parent) : QLabel(parent), timer_(new QTimer(this))
{
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(kFrames * 6);
    connect(timer_, &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrames;
        ShowFrame();
    });
    // The idle picture is set before the first Play, so the label is not blank when the form
    // opens.
    frame_ = kStopFrame;
    ShowFrame();
}

// Steps every 100 ms, so the 16 frames take 1.6 seconds. The count goes on from the stop frame,
// which the constructor and Stop both set.
void TAnimate::Play()
{
    active_ = true;
    timer_->start(100);
}

void TAnimate::Stop()
{
    active_ = false;
    timer_->stop();
    frame_ = kStopFrame;
    ShowFrame();
}

// Draws 1 to 8 dots, so the pattern runs twice in the 16 frames; the stop frame 8 gives 8 % 8 + 1
// = 1 dot.
void TAnimate::ShowFrame()
{
    setText(QString(frame_ % 8 + 1, QLatin1Char('.')));
}

TCalibrazione_Linee::TCalibrazione_Linee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Calibrazione_Linee"));
    setWindowTitle(QStringLiteral("Calibrazione Linee"));
    auto* column = new QVBoxLayout(this);
    int labels = 0;
    auto label = [&](QWidget* owner, const QString& text) {
        return CaptionedControl<QLabel>(owner, QStringLiteral("Label%1").arg(++labels), text);
    };

    auto* automatic = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox2"));
    automatic->setTitle(QStringLiteral("Procedura Automatica"));
    auto* autoRow = new QGridLayout(automatic);
    autoRow->addWidget(label(automatic, QStringLiteral("Peso Campione")), 0, 0);
    ui_.PesoCamp = NamedControl<QLineEdit>(automatic, QStringLiteral("PesoCamp"));
    autoRow->addWidget(ui_.PesoCamp, 1, 0);
    ui_.Button1 = CaptionedControl<QPushButton>(automatic, QStringLiteral("Button1"), QStringLiteral("Inizia"));
    ui_.Button2 = CaptionedControl<QPushButton>(automatic, QStringLiteral("Button2"), QStringLiteral("Fine"));
    ui_.Animate1 = NamedControl<TAnimate>(automatic, QStringLiteral("Animate1"));
    autoRow->addWidget(ui_.Button1, 1, 1);
    autoRow->addWidget(ui_.Button2, 1, 2);
    autoRow->addWidget(ui_.Animate1, 1, 3);
    column->addWidget(automatic);

    auto* manual = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox3"));
    manual->setTitle(QStringLiteral("Procedura Manuale"));
    auto* grid = new QGridLayout(manual);
    grid->addWidget(label(manual, QStringLiteral("Linea")), 0, 0);
    grid->addWidget(label(manual, QStringLiteral("- N° -")), 0, 1);
    grid->addWidget(label(manual, QStringLiteral("- KAPPA -")), 0, 2);
    grid->addWidget(label(manual, QStringLiteral("Peso")), 0, 3);
    for (int i = 1; i <= 6; ++i) {
        const auto n = size_t(i);
        grid->addWidget(label(manual, QString::number(i)), i, 0);
        ui_.NPass[n] = NamedControl<QLabel>(manual, QStringLiteral("NPass%1").arg(i));
        ui_.Kappa[n] = NamedControl<QLineEdit>(manual, QStringLiteral("Kappa%1").arg(i));
        ui_.Peso[n] = NamedControl<QLabel>(manual, QStringLiteral("Peso%1").arg(i));
        for (QLabel* field : {ui_.NPass[n], ui_.Peso[n]}) {
            field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
        }
        ui_.Kappa[n]->setFixedWidth(ui_.Kappa[n]->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
        grid->addWidget(ui_.NPass[n], i, 1);
        grid->addWidget(ui_.Kappa[n], i, 2);
        grid->addWidget(ui_.Peso[n], i, 3);
    }
    column->addWidget(manual);

    ui_.GroupBox1 = NamedControl<QGroupBox>(this, QStringLiteral("GroupBox1"));
    ui_.GroupBox1->setTitle(QStringLiteral("Correzione errori"));
    auto* corrections = new QGridLayout(ui_.GroupBox1);
    const QString captions[] = {QStringLiteral("+5gr"), QStringLiteral("+1gr"), QStringLiteral("-1gr"),
                                QStringLiteral("-5gr")};
    for (int i = 1; i <= 4; ++i) {
        ui_.BitBtn[size_t(i)] = CaptionedControl<QPushButton>(ui_.GroupBox1, QStringLiteral("BitBtn%1").arg(i),
                                                              captions[i - 1]);
        corrections->addWidget(ui_.BitBtn[size_t(i)], i <= 2 ? 0 : 1, (i - 1) % 2 + 1);
    }
    corrections->addWidget(label(ui_.GroupBox1, QStringLiteral("Sovrapeso")), 0, 0);
    corrections->addWidget(label(ui_.GroupBox1, QStringLiteral("Sottopeso")), 1, 0);
    column->addWidget(ui_.GroupBox1);

    ui_.Button3 = CaptionedControl<QPushButton>(this, QStringLiteral("Button3"), QStringLiteral("&Salva"));
    ui_.Button3->setAutoDefault(false);
    column->addWidget(ui_.Button3);

    connect(ui_.Button1, &QPushButton::clicked, this, &TCalibrazione_Linee::Button1Click);
    connect(ui_.Button2, &QPushButton::clicked, this, &TCalibrazione_Linee::Button2Click);
    connect(ui_.Button3, &QPushButton::clicked, this, &TCalibrazione_Linee::Button3Click);
    connect(ui_.BitBtn[1], &QPushButton::clicked, this, &TCalibrazione_Linee::BitBtn1Click);
    connect(ui_.BitBtn[2], &QPushButton::clicked, this, &TCalibrazione_Linee::BitBtn2Click);
    connect(ui_.BitBtn[3], &QPushButton::clicked, this, &TCalibrazione_Linee::BitBtn3Click);
    connect(ui_.BitBtn[4], &QPushButton::clicked, this, &TCalibrazione_Linee::BitBtn4Click);
}

void TCalibrazione_Linee::Button1Click()
{
    if (ui_.Animate1->Active())
        return;
    const auto typed = WholeNumber(ui_.PesoCamp->text());
    if (!typed)
        return;
    int weight = *typed;
    if (weightStep_ > 1) {
        weight = weight / weightStep_ * weightStep_;
        ui_.PesoCamp->setText(Width4(weight));
    }
    if (weight < 150 || weight > 4999)
        return;
    if (!unitLinkRef_ || !*unitLinkRef_)
        return;
    // A start that failed has shown the link's message; the form stays idle.
    if ((*unitLinkRef_)->StartLineCalibration(SpacesToZeros(Width4(weight))))
        SetRunning(true);
}

void TCalibrazione_Linee::Button2Click()
{
    if (ui_.Animate1->Active() && unitLinkRef_ && *unitLinkRef_)
        (*unitLinkRef_)->StopLineCalibration();
    SetRunning(false);
}

void TCalibrazione_Linee::FormClose()
{
    Button2Click();
}

void TCalibrazione_Linee::Button3Click()
{
    accept();
}

// QDialog's accept and reject both end here, so Salva, Escape and the window's close button all
// stop a running calibration before the dialog closes.
void TCalibrazione_Linee::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TCalibrazione_Linee::SetRunning(bool running)
{
    if (running)
        ui_.Animate1->Play();
    else
        ui_.Animate1->Stop();
    ui_.Button3->setEnabled(!running);
    for (size_t i = 1; i <= 6; ++i)
        ui_.Kappa[i]->setEnabled(!running);
    for (size_t i = 1; i <= 4; ++i)
        ui_.BitBtn[i]->setEnabled(!running);
}

void TCalibrazione_Linee::Shift(int delta, bool up)
{
    for (size_t i = 1; i <= 6; ++i) {
        int value = WholeNumber(ui_.Kappa[i]->text()).value_or(0);
        if (up ? value < 1100 : value > 700)
            value += delta;
        ui_.Kappa[i]->setText(Width4(value));
    }
}

void TCalibrazione_Linee::BitBtn1Click()
{
    Shift(50, true);
}

void TCalibrazione_Linee::BitBtn2Click()
{
    Shift(20, true);
}

void TCalibrazione_Linee::BitBtn3Click()
{
    Shift(-20, false);
}

void TCalibrazione_Linee::BitBtn4Click()
{
    Shift(-50, false);
}

void TCalibrazione_Linee::FillKappa(const std::array<int, 7>& kappa)
{
    for (size_t i = 1; i <= 6; ++i) {
        ui_.Kappa[i]->setText(Width4(kappa[i]));
        ui_.NPass[i]->clear();
        ui_.Peso[i]->clear();
    }
}

void TCalibrazione_Linee::ReadKappa(std::array<int, 7>& kappa) const
{
    for (size_t i = 1; i <= 6; ++i) {
        const auto value = WholeNumber(ui_.Kappa[i]->text().trimmed());
        if (value && *value >= 0 && *value <= 9999)
            kappa[i] = *value;
    }
}

// Joins the six factors without separators, four digits each: 980 and 1020 give "09801020". The
// range ReadKappa accepts fits these four places.
QString TCalibrazione_Linee::KappaString(const std::array<int, 7>& kappa)
{
    QString text;
    for (size_t i = 1; i <= 6; ++i)
        text += PadZeros(QString::number(kappa[i]), 4);
    return text;
}

void TCalibrazione_Linee::ShowCalibrationRecord(const rcCalibrazioneLinee& record, int weightMultiplier)
{
    const auto line = WholeNumber(record.Linea);
    if (!line || *line < 1 || *line > 6)
        return;
    const auto passes = WholeNumber(record.NPass.trimmed());
    const auto kappa = WholeNumber(record.Kappa.trimmed());
    const auto weight = WholeNumber(record.Peso.trimmed());
    // A record whose values are not numbers shows nothing.
    if (!passes || !kappa || !weight)
        return;
    const auto n = size_t(*line);
    ui_.NPass[n]->setText(Width4(*passes));
    ui_.Peso[n]->setText(weightMultiplier > 1 ? ScaleValue(record.Peso, weightMultiplier) : Width4(*weight));
    ui_.Kappa[n]->setText(Width4(*kappa));
}

void TCalibrazione_Linee::SetSampleWeight(const QString& grams)
{
    ui_.PesoCamp->setText(grams);
}
