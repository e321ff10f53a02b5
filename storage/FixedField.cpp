/*
 * Cuts and pads text to exact field widths, for building records and for reading short ones.
 */
#include "storage/FixedField.h"

#include "platform/Ansi.h"
#include "storage/TextHelpers.h"

QString RightField(const QString& text, int width)
{
    if (text.size() <= width)
        return PadLeft(text, width);
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
        ++blanks;
    // With width 2, "   7" becomes " 7" and "  123" becomes "12".
    return PadLeft(text.mid(blanks).left(width), width);
}

QString LeftField(const QString& text, int width)
{
    return PadRight(text.left(width), width);
}

QString FixedRecord(const QByteArray& bytes, int size)
{
    return Ansi::Decode(bytes.left(size)).leftJustified(size, QLatin1Char(' '));
}
