#include "setup/TTrasfView.h"

#include "platform/CaptionedControl.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TTrasfView::TTrasfView(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TrasfView"));
    setWindowTitle(QStringLiteral("Trasferimento in corso"));
    auto* column = new QVBoxLayout(this);
    Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Trasferimento in corso"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    ProgressBar1 = NamedControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    column->addWidget(Label1);
    column->addWidget(ProgressBar1);
}
