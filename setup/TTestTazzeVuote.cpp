#include "TTestTazzeVuote.h"

TTestTazzeVuote::TTestTazzeVuote(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TestTazzeVuote"));
    setWindowTitle(QStringLiteral("Test Tazze Vuote"));
}
