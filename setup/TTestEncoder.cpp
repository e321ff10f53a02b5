#include "setup/TTestEncoder.h"

#include "link/Global.h"
#include "platform/CaptionedControl.h"
#include "setup/TestDisplay.h"

#include <QGridLayout>
#include <QLabel>

TTestEncoder::TTestEncoder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestEncoder"));
    setWindowTitle(QStringLiteral("Test Encoder"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto make = [&](const QString& name, const QString& caption, const QString& text) {
        grid->addWidget(CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(row + 1), caption), row, 0);
        auto* label = CaptionedControl<QLabel>(this, name, text);
        StyleDisplay(label, nullptr, 24, true);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 1);
        ++row;
        return label;
    };
    ui_.NGiro = make(QStringLiteral("NGiro"), QStringLiteral("N. Giro"), QStringLiteral("000"));
    ui_.Valore = make(QStringLiteral("Valore"), QStringLiteral("Valore"), QStringLiteral("0000"));
    const QString captions[] = {QStringLiteral("Ultimo Errore"), QStringLiteral("Penultimo Errore"),
                                QStringLiteral("Terzultimo Errore"), QStringLiteral("Quartultimo Errore"),
                                QStringLiteral("Quintultimo Errore")};
    for (int i = 1; i <= 5; ++i)
        ui_.Errore[size_t(i)] = make(QStringLiteral("Errore%1").arg(i), captions[i - 1], QStringLiteral("0000"));
}

void TTestEncoder::Clear()
{
    ui_.NGiro->clear();
    ui_.Valore->clear();
    for (size_t i = 1; i <= 5; ++i)
        ui_.Errore[i]->clear();
}

void TTestEncoder::ShowEncoder(const rcTestEncoder& values)
{
    ui_.NGiro->setText(values.NGiro);
    ui_.Valore->setText(values.Valore);
    const QString* errors[] = {&values.Errore1, &values.Errore2, &values.Errore3, &values.Errore4, &values.Errore5};
    for (size_t i = 1; i <= 5; ++i)
        ui_.Errore[i]->setText(*errors[i - 1]);
}
