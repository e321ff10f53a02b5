#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Fail(const char* what, const QString& path, QString* error)
{
    if (error)
        *error = QStringLiteral("Impossibile %1 il file %2").arg(QLatin1String(what), path);
    return false;
}

bool FailReadOnly(const QString& path, QString* error)
{
    if (error)
        *error = QStringLiteral("Il file %1 è di sola lettura: non è stato modificato.").arg(path);
    return false;
}

bool WriteAll(QFile& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const QString& path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// No write permission for anyone (root could still write it), or none for this user.
bool ReadOnly(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0)
        return false;
    return (st.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0;
}

}  // namespace

QString FindFileNoCase(const QString& folder, const QString& name)
{
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo(exact).exists() || QFileInfo(exact).isSymLink())
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                                       QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    return exact;
}

bool ReadFileBytes(const QString& path, QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return Fail("aprire", path, error);
    bytes = file.readAll();
    return true;
}

bool CreateEmptyFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Fail("creare", path, error);
    return true;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, const QString& tempPath, QString* error)
{
    // A link is followed: its target is replaced, with the temporary file beside the target, so
    // that the rename stays within one folder and the link stays a link.
    QString target = path;
    QString temp = tempPath;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty())
            target = info.symLinkTarget();
        temp = QFileInfo(target).absolutePath() + QLatin1Char('/') + QFileInfo(tempPath).fileName();
    }
    const QFileInfo old(target);
    if (old.isDir())
        return Fail("scrivere", path, error);
    if (old.exists() && ReadOnly(target))
        return FailReadOnly(path, error);
    QFile file(temp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail("creare", temp, error);
    if (old.exists())
        file.setPermissions(old.permissions());
    const bool written = WriteAll(file, bytes);
    file.close();
    if (!written || ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temp);
        return Fail("scrivere", path, error);
    }
    SyncFolder(target);
    return true;
}

bool WriteFileStart(const QString& path, const QByteArray& bytes, bool create, QString* error)
{
    // The new start and the old rest go to a new file that replaces the old one whole: a write
    // that fails half-way leaves the old file as it was, not part new and part old.
    QByteArray data;
    if (QFileInfo::exists(path)) {
        if (!ReadFileBytes(path, data, error))
            return false;
    } else if (!create) {
        return Fail("aprire", path, error);
    }
    return ReplaceFile(path, bytes + data.mid(bytes.size()), path + QStringLiteral(".new"), error);
}

bool RemoveFile(const QString& path, QString* error)
{
    if (!QFileInfo::exists(path))
        return true;
    if (ReadOnly(path))
        return FailReadOnly(path, error);
    if (QFile::remove(path))
        return true;
    return Fail("cancellare", path, error);
}
