#include "TCalibrazione_Linee.h"

#include "NamedControl.h"

#include <QLineEdit>

TCalibrazione_Linee::TCalibrazione_Linee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Calibrazione_Linee"));
    setWindowTitle(QStringLiteral("Calibrazione Linee"));
    PesoCamp = NamedControl<QLineEdit>(this, QStringLiteral("PesoCamp"));
}
