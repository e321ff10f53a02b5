/*
 * Starts an empty-cup check over the unit link and shows the reported cup and value for each of
 * six lines. The limit is shown in grams but sent in weight steps, so UpDown1Click multiplies by
 * the step and Button1Click divides by it again. The link holder and the weight step come from the
 * caller and must be set before the start button is used. Reports come in through
 * ShowEmptyCupRecord, which leaves it to the caller to look at Running() first.
 */
#include "setup/TTestTazzeVuote.h"

#include "link/Global.h"
#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"
#include "platform/NumberText.h"
#include "platform/UpDownArrows.h"
#include "storage/NumberHelpers.h"
#include "storage/TextHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// 0.432 s (5e-6 day) in link units.
constexpr quint16 kRestartPause = 500;

}  // namespace

TTestTazzeVuote::TTestTazzeVuote(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestTazzeVuote"));
    setWindowTitle(QStringLiteral("Test Tazze Vuote"));
    auto* grid = new QGridLayout(this);
    int labels = 0;
    auto label = [&](const QString& text) {
        return CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(++labels), text);
    };

    ui_.Memo1 = NamedControl<QPlainTextEdit>(this, QStringLiteral("Memo1"));
    ui_.Memo1->setReadOnly(true);
    ui_.Memo1->setPlainText(QStringLiteral("Questa fuzione serve a localizzare Tazze / Carrelli difettosi.\n"
                                           "Le tazze che a vuoto si discostano oltre il limite impostato sia in \n"
                                           "positivo che in negativo saranno attivate sull'uscita 1"));
    grid->addWidget(ui_.Memo1, 0, 0, 1, 4);

    grid->addWidget(label(QStringLiteral("Limite +/-")), 1, 0);
    ui_.LimiteGr = NamedControl<QLineEdit>(this, QStringLiteral("LimiteGr"));
    ui_.LimiteGr->setText(QStringLiteral("00"));
    ui_.UpDown1 = NamedControl<UpDownArrows>(this, QStringLiteral("UpDown1"));
    ui_.UpDown1->setRange(1, 100);
    ui_.UpDown1->setValue(10);
    grid->addWidget(ui_.LimiteGr, 2, 0);
    grid->addWidget(ui_.UpDown1, 2, 1);
    grid->addWidget(label(QStringLiteral("gr")), 2, 2);
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Inizio"));
    grid->addWidget(ui_.Button1, 2, 3);

    grid->addWidget(label(QStringLiteral("Numero Tazza")), 3, 1);
    grid->addWidget(label(QStringLiteral("Valore")), 3, 2);
    for (int i = 1; i <= 6; ++i) {
        grid->addWidget(label(QStringLiteral("L %1").arg(i)), 3 + i, 0);
        ui_.NTazza[size_t(i)] = CaptionedControl<QLabel>(this, QStringLiteral("NTazza%1").arg(i),
                                                         QStringLiteral("000"));
        ui_.Valore[size_t(i)] = CaptionedControl<QLabel>(this, QStringLiteral("Valore%1").arg(i),
                                                         QStringLiteral("000"));
        for (QLabel* field : {ui_.NTazza[size_t(i)], ui_.Valore[size_t(i)]}) {
            field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        grid->addWidget(ui_.NTazza[size_t(i)], 3 + i, 1);
        grid->addWidget(ui_.Valore[size_t(i)], 3 + i, 2);
    }

    // Connected after the start position is set, so LimiteGr keeps "00" until the up-down moves or
    // ResetLimit writes it.
    connect(ui_.UpDown1, &QSpinBox::valueChanged, this, &TTestTazzeVuote::UpDown1Click);
    connect(ui_.Button1, &QPushButton::clicked, this, &TTestTazzeVuote::Button1Click);
}

void TTestTazzeVuote::UpDown1Click()
{
    // Position 10 with step 2 shows "020"; with no step it shows "010".
    const int value = weightStep_ > 0 ? ui_.UpDown1->value() * weightStep_ : ui_.UpDown1->value();
    ui_.LimiteGr->setText(PadZeros(QString::number(value), 3));
}

void TTestTazzeVuote::Button1Click()
{
    // Both levels can be null: no holder set, or a holder without a link.
    if (!unitLinkRef_ || !*unitLinkRef_)
        return;
    // A click during a check restarts it with the present limit; it does not simply stop it. If
    // the new start then fails, running_ is already 0.
    if (running_ > 0) {
        running_ = 0;
        (*unitLinkRef_)->StopEmptyCups();
    }
    QString limit = ui_.LimiteGr->text();
    (*unitLinkRef_)->Delay(kRestartPause);
    if (weightStep_ > 0) {
        // A limit that is not a number starts nothing.
        const auto grams = WholeNumber(limit.trimmed());
        if (!grams)
            return;
        // Back to unit steps, rounded down: 25 grams at step 2 go out as "012". Without a step the
        // text is sent just as it stands in the edit.
        limit = PadZeros(QString::number(*grams / weightStep_), 3);
    }
    // A start that failed has shown the link's message and leaves the check not running.
    if ((*unitLinkRef_)->StartEmptyCups(limit))
        running_ = 1;
}

void TTestTazzeVuote::ShowEmptyCupRecord(const rcCOntrolloTazzeVuote& record, int weightMultiplier)
{
    // An empty line field gives the null character, which sorts below '1' and is dropped by the
    // next test.
    const QChar line = record.Linea.isEmpty() ? QChar() : record.Linea.at(0);
    if (line < QLatin1Char('1') || line > QLatin1Char('6'))
        return;
    const auto n = size_t(line.unicode() - '0');
    ui_.NTazza[n]->setText(record.NTazza);
    // The first character is the sign and is kept out of the scaling. An empty value takes the
    // other branch and clears the field.
    if (weightMultiplier > 1 && !record.Valore.isEmpty())
        ui_.Valore[n]->setText(record.Valore.left(1) + ScaleValue(record.Valore.mid(1), weightMultiplier));
    else
        ui_.Valore[n]->setText(record.Valore);
}

void TTestTazzeVuote::ResetLimit(const QString& limitText)
{
    // The order matters: moving the up-down can run UpDown1Click, which writes LimiteGr, so
    // limitText has to come after it.
    ui_.UpDown1->setValue(10);
    ui_.LimiteGr->setText(limitText);
}
