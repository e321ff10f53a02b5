#include "setup/Ttabtara.h"

#include "platform/CaptionedControl.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

Ttabtara::Ttabtara(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("tabtara"));
    setWindowTitle(QStringLiteral("TABELLA TARA"));
    auto* column = new QVBoxLayout(this);
    StringGrid1 = NamedControl<QTableWidget>(this, QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(7);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(89);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Rinfresca"));
    column->addWidget(StringGrid1);
    column->addWidget(Button1);
}
