#pragma once
// A named edit of the lot forms: it keeps one character less than its declared maximum length.
#include "platform/NamedControl.h"

#include <QLineEdit>

inline QLineEdit* LimitedEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = NamedControl<QLineEdit>(parent, name);
    edit->setMaxLength(maxLength - 1);
    return edit;
}
