#pragma once
// Documents, web pages and outside programs are opened through this interface, so that tests see
// what would be opened without opening anything. The real one uses the desktop's viewer and
// starts programs detached, with an argument list and never through a shell.
#include <QString>
#include <QStringList>
#include <QUrl>

class IShell {
public:
    virtual ~IShell() = default;
    // A file or web page with the program the desktop has for it; false when none took it.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts program with the arguments in the working folder; the caller does not wait.
    virtual bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
};

// The shell in use. The caller of SetShell keeps ownership; nullptr restores the desktop's.
IShell& Shell();
void SetShell(IShell* shell);
