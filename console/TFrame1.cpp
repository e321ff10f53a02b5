#include "TFrame1.h"

#include "NamedControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QTreeWidget>

TFrame1::TFrame1(QWidget* parent) : QFrame(parent)
{
    auto* grid = new QGridLayout(this);
    Label56 = NamedControl<QLabel>(this, QStringLiteral("Label56"));
    Label56->setText(QStringLiteral("Precalibrati"));
    Label57 = NamedControl<QLabel>(this, QStringLiteral("Label57"));
    Label57->setText(QStringLiteral("Conferiti"));
    barcodeView = NamedControl<QTreeWidget>(this, QStringLiteral("barcodeView"));
    BarcodeCView = NamedControl<QTreeWidget>(this, QStringLiteral("BarcodeCView"));
    grid->addWidget(Label56, 0, 0);
    grid->addWidget(Label57, 0, 1);
    grid->addWidget(barcodeView, 1, 0);
    grid->addWidget(BarcodeCView, 1, 1);
}
