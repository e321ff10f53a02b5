#include "TImpCosti.h"

#include "CaptionedControl.h"
#include "NumberText.h"
#include "TextHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The number with the given decimals, right-justified to width.
QString Fixed(long double value, int decimals, int width = 0)
{
    return PadLeft(QString::number(double(value), 'f', decimals), width);
}

}  // namespace

TImpCosti::TImpCosti(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImpCosti"));
    setWindowTitle(QStringLiteral("Impostazione Costi"));
    auto* grid = new QGridLayout(this);
    QLineEdit** persons[3] = {&NPers1, &NPers2, &NPers3};
    QLineEdit** lire[3] = {&CostoL1, &CostoL2, &CostoL3};
    QLineEdit** euro[3] = {&CostoE1, &CostoE2, &CostoE3};
    for (int i = 0; i < 3; ++i) {
        *persons[i] = NamedControl<QLineEdit>(this, QStringLiteral("NPers%1").arg(i + 1));
        *lire[i] = NamedControl<QLineEdit>(this, QStringLiteral("CostoL%1").arg(i + 1));
        *euro[i] = NamedControl<QLineEdit>(this, QStringLiteral("CostoE%1").arg(i + 1));
        grid->addWidget(*persons[i], i, 0);
        grid->addWidget(*lire[i], i, 1);
        grid->addWidget(*euro[i], i, 2);
    }
    QLabel** totals[4] = {&CostoCompL, &CostoCompE, &CostoMinutoL, &CostoMinutoE};
    const char* names[4] = {"CostoCompL", "CostoCompE", "CostoMinutoL", "CostoMinutoE"};
    for (int i = 0; i < 4; ++i) {
        *totals[i] = NamedControl<QLabel>(this, QString::fromLatin1(names[i]));
        (*totals[i])->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        grid->addWidget(*totals[i], 3 + i / 2, 1 + i % 2);
    }
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Salva"));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(Button1, 5, 2);
}

void TImpCosti::RecalcCosts()
{
    const QLineEdit* persons[3] = {NPers1, NPers2, NPers3};
    const QLineEdit* lire[3] = {CostoL1, CostoL2, CostoL3};
    long double total = 0;
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> count = WholeNumber(persons[i]->text());
        const std::optional<double> rate = LenientDecimal(lire[i]->text());
        if (count && rate)
            total += (long double)(*count) * (long double)(*rate);
    }
    const long double perMinute = total / 60;
    CostoCompL->setText(Fixed(total, 0, 7));
    CostoCompE->setText(Fixed(total / kLirePerEuro, 3));
    CostoMinutoL->setText(Fixed(perMinute, 0, 7));
    CostoMinutoE->setText(Fixed(perMinute / kLirePerEuro, 3));
}

void TImpCosti::ShowEuroCosts()
{
    const QLineEdit* lire[3] = {CostoL1, CostoL2, CostoL3};
    QLineEdit* euro[3] = {CostoE1, CostoE2, CostoE3};
    for (int i = 0; i < 3; ++i) {
        if (const std::optional<int> value = WholeNumber(lire[i]->text()))
            euro[i]->setText(Fixed((long double)(*value) / kLirePerEuro, 2, 4));
    }
}
