/*
 * Gives the labels of the test displays a common look and turns weight and number texts into what
 * those displays need.
 */
#include "setup/TestDisplay.h"

#include "platform/NumberText.h"
#include "storage/NumberHelpers.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

void StyleDisplay(QLabel* label, const char* colour, int pixelSize, bool bold)
{
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    // Without a colour the label keeps the palette it has.
    if (colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, QColor(QString::fromLatin1(colour)));
        label->setPalette(palette);
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
}

QString ScaledWeight(const QString& text, int weightMultiplier)
{
    return weightMultiplier > 1 ? ScaleValue(text, weightMultiplier) : text;
}

// Text that WholeNumber refuses becomes 0, so the caller cannot tell it from a real zero.
int NumberOrZero(const QString& text)
{
    return WholeNumber(text.trimmed()).value_or(0);
}
