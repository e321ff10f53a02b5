#include "platform/UpDownArrows.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

UpDownArrows::UpDownArrows(QWidget* parent) : QSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The keys still step the value while the arrows have the focus; only the text is gone.
    lineEdit()->hide();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize UpDownArrows::sizeHint() const
{
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize full = QSpinBox::sizeHint();
    option.rect = QRect(QPoint(0, 0), full);
    const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
    const int frame = style()->pixelMetric(QStyle::PM_SpinBoxFrameWidth, &option, this);
    return {up.width() + 2 * frame + 2, full.height()};
}

QSize UpDownArrows::minimumSizeHint() const
{
    return sizeHint();
}

void UpDownArrows::resizeEvent(QResizeEvent* event)
{
    QSpinBox::resizeEvent(event);
    lineEdit()->hide();
}
