#include "Tcalimgplani.h"

#include "NamedControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

Tcalimgplani::Tcalimgplani(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("calimgplani"));
    setWindowTitle(QStringLiteral("Calibrazione punti Immagine Impianto"));
    auto* grid = new QGridLayout(this);
    const QString titles[] = {QStringLiteral("x ini"), QStringLiteral("y ini"), QStringLiteral("x fine"),
                              QStringLiteral("y fine")};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(titles[c], this), 0, c);
    for (int k = 1; k <= 24; ++k) {
        const QString n = QString::number(k);
        xini[k] = NamedControl<QLineEdit>(this, QStringLiteral("xini") + n);
        yini[k] = NamedControl<QLineEdit>(this, QStringLiteral("yini") + n);
        xfin[k] = NamedControl<QLineEdit>(this, QStringLiteral("xfin") + n);
        yfin[k] = NamedControl<QLineEdit>(this, QStringLiteral("yfin") + n);
        grid->addWidget(xini[k], k, 0);
        grid->addWidget(yini[k], k, 1);
        grid->addWidget(xfin[k], k, 2);
        grid->addWidget(yfin[k], k, 3);
    }
    Image1 = NamedControl<QLabel>(this, QStringLiteral("Image1"));
    grid->addWidget(Image1, 0, 4, 25, 1);
}

void Tcalimgplani::ShowPlantPoints()
{
    for (int k = 1; k <= 24; ++k) {
        xini[k]->setText(QString::number(ExitCorners[k].Left));
        yini[k]->setText(QString::number(ExitCorners[k].Top));
        xfin[k]->setText(QString::number(ExitCorners[k].Right));
        yfin[k]->setText(QString::number(ExitCorners[k].Bottom));
    }
}
