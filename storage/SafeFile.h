#pragma once
// Reading and writing of the local files. Every call opens and closes its file; a failure shows the
// file error in an error box and returns false.
#include <QByteArray>
#include <QString>

// The whole file into bytes.
bool ReadFileBytes(const QString& path, QByteArray& bytes);

// An empty file where none exists; an existing file is left as it is.
bool CreateEmptyFile(const QString& path);

// Replaces the whole file: the bytes go to tempPath in the same folder, are flushed to the disk and
// renamed over path, so that a failure at any point leaves the old file as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes, const QString& tempPath);

// Writes the bytes over the start of the file and keeps what lies beyond them. A missing file is
// created when create is set, otherwise the call fails.
bool WriteFileStart(const QString& path, const QByteArray& bytes, bool create);

// Removes the file; a missing file is no failure.
bool RemoveFile(const QString& path);
