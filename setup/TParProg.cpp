#include "TParProg.h"

#include "CaptionedControl.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TParProg::TParProg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParProg"));
    setWindowTitle(QStringLiteral("Parametri  Programma"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // One row: caption, field, and the field's button or arrows.
    auto addRow = [&](QLabel*& label, const char* labelName, const QString& caption, QLineEdit*& field,
                      const char* fieldName, QWidget* third) {
        label = CaptionedControl<QLabel>(this, QLatin1String(labelName), caption);
        field = NamedControl<QLineEdit>(this, QLatin1String(fieldName));
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(third, row, 2);
        ++row;
    };
    auto button = [&](const char* name, const QString& caption) {
        return CaptionedControl<QPushButton>(this, QLatin1String(name), caption);
    };

    UpDown2 = NamedControl<QSpinBox>(this, QStringLiteral("UpDown2"));
    UpDown2->setRange(0, 59);
    UpDown2->setWrapping(false);
    addRow(Label3, "Label3", QStringLiteral("Agg. Tracciabilita"), delay_update, "delay_update", UpDown2);
    Button3 = button("Button3", QStringLiteral("Seleziona Directory Corvenia"));
    addRow(Label2, "Label2", QStringLiteral("Directory Lettura Barcode"), bardirectory, "bardirectory", Button3);
    Button4 = button("Button4", QStringLiteral("Seleziona Directory Tracciabilita"));
    addRow(Label4, "Label4", QStringLiteral("Directory Tracciabilita"), Tracciabilita_dir, "Tracciabilita_dir",
           Button4);
    Button5 = button("Button5", QStringLiteral("Seleziona Dir Tracciabilita VORSKA"));
    addRow(Label5, "Label5", QStringLiteral("Directory Tracciabilita VORSKAPEL"), tracciabilita_dir_vk,
           "tracciabilita_dir_vk", Button5);
}
