#include "TCalibCorret.h"

#include "CaptionedControl.h"

#include <QCheckBox>
#include <QVBoxLayout>

TCalibCorret::TCalibCorret(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalibCorret"));
    setWindowTitle(QStringLiteral("Caliber to Correct"));
    auto* column = new QVBoxLayout(this);
    for (int g = 1; g <= 15; ++g) {
        Calck[g] = CaptionedControl<QCheckBox>(this, QStringLiteral("Cal%1ck").arg(g),
                                               QStringLiteral("Caliber %1").arg(g));
        column->addWidget(Calck[g]);
    }
}
