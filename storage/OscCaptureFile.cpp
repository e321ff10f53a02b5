/*
 * Appends traces to one text file per line, building and encoding the whole record before a single
 * write.
 */
#include "storage/OscCaptureFile.h"

#include "platform/Ansi.h"

#include <QFile>
#include <QStringList>

QString OscFileName(const QString& lineText)
{
    return QStringLiteral("ondal") + lineText + QStringLiteral(".osc");
}

bool AppendOscFile(const QString& lineText, const OscCaptureRecord* record, QString* error)
{
    const QString name = OscFileName(lineText);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = QStringLiteral("Impossibile aprire il file %1").arg(name);
        return false;
    }
    if (!record)
        return true;
    // Cup "7" with samples 1 and 2 gives the lines "T=7" and "1,2".
    const QString text = QStringLiteral("T=") + record->Cup + QStringLiteral("\r\n") +
                         record->Samples.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    const QByteArray bytes = Ansi::Encode(text);
    // A short write counts as a failure, and the flush empties QFile's buffer here, where an error
    // can still be reported.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere il file %1").arg(name);
        return false;
    }
    return true;
}
