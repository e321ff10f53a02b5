/*
 * Appends timestamped lines to one log file and moves that file aside once it has outgrown its
 * limit. The folder and the name of the last failed rotation live in function-local statics, so
 * both exist from their first use. A call tests the size, renames the log if need be and only then
 * opens it by path, so the line that finds the log too big starts the new one.
 */
#include "storage/EventLog.h"

#include "platform/Ansi.h"
#include "platform/Messages.h"
#include "platform/RenameNoReplace.h"
#include "storage/Folders.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kRotateAbove = 2000000;
constexpr int kLineMax = 255;

// The rotated name whose rename last failed: the beep comes once for it, not at every later line
// of the same day.
QString& FailedRotation()
{
    static QString name;
    return name;
}

QString& LogFolder()
{
    static QString folder;
    return folder;
}

QString LogFile(const QString& name)
{
    return FileInFolder(LogFolder(), name);
}

}  // namespace

void SetEventLogFolder(const QString& programDir)
{
    LogFolder() = programDir;
}

void AddLog(const QString& message)
{
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray path = QFile::encodeName(LogFile(QStringLiteral("qz8_6l.log")));
        struct stat st {};
        if (::stat(path.constData(), &st) == 0 && st.st_size > kRotateAbove) {
            const QString rotated = LogFile(now.date().toString(QStringLiteral("yyyyMMdd")) +
                                            QStringLiteral("0000.log"));
            if (RenameNoReplace(path, QFile::encodeName(rotated))) {
                FailedRotation().clear();
            } else if (FailedRotation() != rotated) {
                FailedRotation() = rotated;
                Messages().Beep();
            }
        }
        const QString line = now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" | ") + message;
        // Date, time and separator take 22 characters, which leaves 233 for the message and its CR
        // LF; the cut counts characters, before encoding.
        const QByteArray bytes = Ansi::Encode(line.left(kLineMax));
        const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        qsizetype done = 0;
        // write may take only part of the bytes or be interrupted by a signal, so done tracks what
        // is stored; another failure drops the rest.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
    } catch (...) {
        // The log never stops its caller.
    }
}
