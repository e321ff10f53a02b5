#include <QLabel>
#include "NamedControl.h"
#include "TNewProgram.h"

#include "NamedControl.h"

#include <QGridLayout>
#include <QLineEdit>

TNewProgram::TNewProgram(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewProgram"));
    setWindowTitle(QStringLiteral("Nuovo programma"));
    auto* grid = new QGridLayout(this);
    for (int g = 1; g <= 15; ++g) {
        PesoCalMin[g] = NamedControl<QLineEdit>(this, QStringLiteral("PesoCalMin%1").arg(g));
        PesoCalMax[g] = NamedControl<QLineEdit>(this, QStringLiteral("PesoCalMax%1").arg(g));
        PesoCalMin[g]->setMaxLength(kBoundLength);
        PesoCalMax[g]->setMaxLength(kBoundLength);
        grid->addWidget(PesoCalMin[g], g, 0);
        grid->addWidget(PesoCalMax[g], g, 1);
    }
    Image1 = NamedControl<QLabel>(this, QStringLiteral("Image1"));
}
