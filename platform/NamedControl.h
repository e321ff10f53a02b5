#pragma once
// Controls are built in code and carry their component name as objectName, so tests find them.
#include <QString>
#include <QWidget>

template <typename W>
W* NamedControl(QWidget* parent, const QString& name)
{
    auto* control = new W(parent);
    control->setObjectName(name);
    return control;
}
