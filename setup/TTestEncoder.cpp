#include "TTestEncoder.h"

#include "CaptionedControl.h"

#include <QLabel>
#include <QVBoxLayout>

TTestEncoder::TTestEncoder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestEncoder"));
    setWindowTitle(QStringLiteral("Test Encoder"));
    auto* column = new QVBoxLayout(this);
    auto make = [&](const QString& name, const QString& text) {
        auto* label = CaptionedControl<QLabel>(this, name, text);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(label);
        return label;
    };
    NGiro = make(QStringLiteral("NGiro"), QStringLiteral("000"));
    Valore = make(QStringLiteral("Valore"), QStringLiteral("0000"));
    for (int i = 1; i <= 5; ++i)
        Errore[size_t(i)] = make(QStringLiteral("Errore%1").arg(i), QStringLiteral("0000"));
}
