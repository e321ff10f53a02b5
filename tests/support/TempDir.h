/*
 * Gives a test its own folder and reads, writes and looks up files in it by name, each name being
 * resolved against that folder.
 */
#pragma once
// A scratch folder for one test, removed afterwards.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TempDir {
public:
    TempDir() { dir_.setAutoRemove(true); }
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const { return dir_.filePath(name); }
    QByteArray Read(const QString& name) const
    {
        QFile f(File(name));
        // A file that cannot be opened reads as empty; Exists tells a missing one apart.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(File(name));
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }
    bool Exists(const QString& name) const { return QFile::exists(File(name)); }

private:
    QTemporaryDir dir_;
};
