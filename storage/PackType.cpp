/*
 * Translates a packaging rule between its word and its stored letter, looking at the first
 * character only and with case respected. An empty text becomes "A" on the way to the store but
 * stays empty on the way back.
 */
#include "storage/PackType.h"

QString PackTypeName(const QString& stored)
{
    if (stored.startsWith(QLatin1Char('A')))
        return QStringLiteral("Alternato");
    if (stored.startsWith(QLatin1Char('N')))
        return QStringLiteral("Numero");
    if (stored.startsWith(QLatin1Char('P')))
        return QStringLiteral("Peso");
    return QString();
}

QString PackTypeLetter(const QString& type)
{
    if (type.isEmpty() || type.startsWith(QLatin1Char('A')))
        return QStringLiteral("A");
    if (type.startsWith(QLatin1Char('N')))
        return QStringLiteral("N");
    if (type.startsWith(QLatin1Char('P')))
        return QStringLiteral("P");
    return QString();
}
