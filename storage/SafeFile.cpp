#include "SafeFile.h"

#include "Messages.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool Fail(const char* what, const QString& path)
{
    Messages().Error(QStringLiteral("Cannot %1 file %2").arg(QLatin1String(what), path));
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

}  // namespace

bool ReadFileBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return Fail("open", path);
    bytes = file.readAll();
    return true;
}

bool CreateEmptyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Fail("create", path);
    return true;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, const QString& tempPath)
{
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail("create", tempPath);
    const bool written = WriteAll(temp, bytes);
    temp.close();
    if (!written || ::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tempPath);
        return Fail("write", path);
    }
    SyncFolder(path);
    return true;
}

bool WriteFileStart(const QString& path, const QByteArray& bytes, bool create)
{
    QFile file(path);
    const QIODevice::OpenMode mode = create ? QIODevice::ReadWrite : QIODevice::ReadWrite | QIODevice::ExistingOnly;
    if (!file.open(mode))
        return Fail("open", path);
    return WriteAll(file, bytes) || Fail("write", path);
}

bool RemoveFile(const QString& path)
{
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    return Fail("delete", path);
}
