#include "TTestMem.h"

#include "CaptionedControl.h"

#include <QGridLayout>
#include <QLabel>

TTestMem::TTestMem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestMem"));
    setWindowTitle(QStringLiteral("TEST NETTO MEMORIZZATO"));
    auto* grid = new QGridLayout(this);
    auto make = [&](const QString& name, int row, int line) {
        auto* label = CaptionedControl<QLabel>(this, name, QStringLiteral("0000"));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, line - 1);
        return label;
    };
    for (int i = 1; i <= 6; ++i) {
        const QString cup = (i <= 4 ? QStringLiteral("Ntazza%1") : QStringLiteral("NTazza%1")).arg(i);
        Ntazza[size_t(i)] = make(cup, 0, i);
        Tara[size_t(i)] = make(QStringLiteral("Tara%1").arg(i), 1, i);
        Netto[size_t(i)] = make(QStringLiteral("Netto%1").arg(i), 2, i);
    }
}
