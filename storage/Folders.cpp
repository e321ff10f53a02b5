/*
 * Builds file paths, looking up the executable's folder at each call when none is given.
 */
#include "storage/Folders.h"

#include "platform/ProgramDir.h"

QString FileInFolder(const QString& folder, const QString& name)
{
    return (folder.isEmpty() ? ProgramDir() : folder) + QLatin1Char('/') + name;
}
