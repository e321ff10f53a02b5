#include "SharedState.h"

#include "Folders.h"

TSharedState& Shared()
{
    static TSharedState state;
    return state;
}

QString ProgramFile(const QString& name)
{
    return FileInFolder(Shared().ProgramDir, name);
}

QString DataFile(const QString& name)
{
    return FileInFolder(Shared().DataDir, name);
}
