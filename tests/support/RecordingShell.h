#pragma once
// A shell that records what would be opened or started instead of doing it; it is the shell in use
// for as long as it lives. Starts succeed unless startsFail is set.
#include "platform/Shell.h"

#include <vector>

class RecordingShell : public IShell {
public:
    RecordingShell() { SetShell(this); }
    ~RecordingShell() override { SetShell(nullptr); }
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;
    bool OpenUrl(const QUrl& url) override
    {
        urls.push_back(url);
        return true;
    }
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        starts.push_back({program, arguments, workingFolder});
        return !startsFail;
    }
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };
    std::vector<QUrl> urls;
    std::vector<Start> starts;
    bool startsFail = false;
};
