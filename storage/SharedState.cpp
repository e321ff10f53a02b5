#include "SharedState.h"

#include "ProgramDir.h"

TSharedState& Shared()
{
    static TSharedState state;
    return state;
}

namespace {
QString Join(const QString& dir, const QString& name)
{
    return (dir.isEmpty() ? ProgramDir() : dir) + QLatin1Char('/') + name;
}
}  // namespace

QString ProgramFile(const QString& name)
{
    return Join(Shared().ProgramDir, name);
}

QString DataFile(const QString& name)
{
    return Join(Shared().DataDir, name);
}
