#include "TNewBolla.h"

TNewBolla::TNewBolla(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewBolla"));
    setWindowTitle(QStringLiteral("Nuova Bolla"));
}
