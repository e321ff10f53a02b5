#pragma once
// A named control with its caption (labels, buttons, check boxes).
#include "platform/NamedControl.h"

template <typename W>
W* CaptionedControl(QWidget* parent, const QString& name, const QString& caption)
{
    auto* control = NamedControl<W>(parent, name);
    control->setText(caption);
    return control;
}
