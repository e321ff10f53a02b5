#include "TMain.h"

#include "NamedControl.h"
#include "TFrame1.h"

#include <QLabel>
#include <QVBoxLayout>

TMain::TMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Orvane"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    Frame11 = NamedControl<TFrame1>(central, QStringLiteral("Frame11"));
    Blocco_tracc = NamedControl<QLabel>(central, QStringLiteral("Blocco_tracc"));
    column->addWidget(Frame11);
    column->addWidget(Blocco_tracc);
    setCentralWidget(central);
}

bool TMain::InstallPasswordMatches(const QString& entry) const
{
    return InstallPassword.has_value() && entry == *InstallPassword;
}

void TMain::SetServerActive(bool on)
{
    serverActive_ = on;
}
