#include "setup/TTestCelle.h"

#include "link/Global.h"
#include "platform/CaptionedControl.h"
#include "setup/TestDisplay.h"

#include <QGridLayout>
#include <QLabel>

TTestCelle::TTestCelle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestCelle"));
    setWindowTitle(QStringLiteral("Test Celle"));
    auto* grid = new QGridLayout(this);
    for (int i = 1; i <= 6; ++i) {
        auto* heading = CaptionedControl<QLabel>(this, QStringLiteral("Label%1").arg(i), QString::number(i));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, i - 1);
        const QString name = (i <= 4 ? QStringLiteral("Cella%1") : QStringLiteral("cella%1")).arg(i);
        ui_.Cella[size_t(i)] = CaptionedControl<QLabel>(this, name, QStringLiteral("0000"));
        StyleDisplay(ui_.Cella[size_t(i)], "lime", 48);
        grid->addWidget(ui_.Cella[size_t(i)], 1, i - 1);
    }
}

void TTestCelle::ShowCells(const rcTestCelle& cells, int weightMultiplier)
{
    for (size_t i = 1; i <= 6; ++i)
        ui_.Cella[i]->setText(ScaledWeight(cells.Celle[i], weightMultiplier));
}

QString TTestCelle::CellText(int line) const
{
    return ui_.Cella.at(size_t(line))->text();
}
