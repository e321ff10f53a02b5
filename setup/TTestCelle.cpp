#include "TTestCelle.h"

#include "CaptionedControl.h"

#include <QGridLayout>
#include <QLabel>

TTestCelle::TTestCelle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestCelle"));
    setWindowTitle(QStringLiteral("Test Celle"));
    auto* grid = new QGridLayout(this);
    for (int i = 1; i <= 6; ++i) {
        const QString name = (i <= 4 ? QStringLiteral("Cella%1") : QStringLiteral("cella%1")).arg(i);
        Cella[size_t(i)] = CaptionedControl<QLabel>(this, name, QStringLiteral("0000"));
        Cella[size_t(i)]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        grid->addWidget(Cella[size_t(i)], 0, i - 1);
    }
}
