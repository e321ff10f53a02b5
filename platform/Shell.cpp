/*
 * Hands openings and detached starts to the shell set last, or, while none is set, to a static
 * desktop one built on first use; the set pointer is borrowed and never deleted.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace {

class DesktopShell : public IShell {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

IShell* g_shell = nullptr;

}  // namespace

IShell& Shell()
{
    static DesktopShell desktop;
    return g_shell ? *g_shell : desktop;
}

void SetShell(IShell* shell)
{
    g_shell = shell;
}
