#include "TCalibCorret.h"

#include "NamedControl.h"

#include <QCheckBox>
#include <QVBoxLayout>

TCalibCorret::TCalibCorret(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalibCorret"));
    setWindowTitle(QStringLiteral("Caliber to Correct"));
    auto* column = new QVBoxLayout(this);
    for (int g = 1; g <= 15; ++g) {
        Calck[g] = NamedControl<QCheckBox>(this, QStringLiteral("Cal%1ck").arg(g));
        Calck[g]->setText(QStringLiteral("Caliber %1").arg(g));
        column->addWidget(Calck[g]);
    }
}
