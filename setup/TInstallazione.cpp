#include "TInstallazione.h"

#include "NamedControl.h"

#include <QComboBox>
#include <QFormLayout>

TInstallazione::TInstallazione(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Installazione"));
    setWindowTitle(QStringLiteral("Installazione"));
    auto* form = new QFormLayout(this);
    tiptara = NamedControl<QComboBox>(this, QStringLiteral("tiptara"));
    tiptara->addItems({QStringLiteral("TARA/LINEA"), QStringLiteral("TARA/TAZZA")});
    for (int step = 1; step <= 6; ++step)
        tiptara->addItem(QStringLiteral("TARA INC.(%1gr)").arg(step));
    form->addRow(QStringLiteral("Tipo Tara"), tiptara);
}
