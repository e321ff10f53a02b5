/*
 * Finds the program's folder from ORVANE_DIR, else from Qt, else from the running process, and
 * recognises paths with a drive letter.
 */
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramDir()
{
    const QByteArray env = qgetenv("ORVANE_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    if (QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    // cleanPath works on the text alone: /opt/app/prog/.. becomes /opt/app.
    return QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath() + QStringLiteral("/.."));
}

bool IsWindowsFolder(const QString& folder)
{
    const QString f = folder.trimmed();
    // isLetter also accepts letters beyond ASCII, hence the last test.
    return f.size() >= 2 && f.at(1) == QLatin1Char(':') && f.at(0).isLetter() && f.at(0).unicode() < 128;
}
