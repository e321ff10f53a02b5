#include <QLineEdit>
#include "NamedControl.h"
#include "TCalibrazione_Linee.h"

TCalibrazione_Linee::TCalibrazione_Linee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Calibrazione_Linee"));
    setWindowTitle(QStringLiteral("Calibrazione Linee"));
    PesoCamp = NamedControl<QLineEdit>(this, QStringLiteral("PesoCamp"));
}
