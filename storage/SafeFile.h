#pragma once
// Reading and writing of the local files. Every call opens and closes its file; a failure returns
// false with the reason in *error (error may be null): "Cannot open file <path>" and the like, or
// "Il file <path> è di sola lettura: non è stato modificato." for a file nobody may write.
#include <QByteArray>
#include <QString>

// folder + "/" + name, or the entry of the folder whose name matches name without regard to case
// (the exact spelling first) when one exists.
QString FindFileNoCase(const QString& folder, const QString& name);

// The whole file into bytes.
bool ReadFileBytes(const QString& path, QByteArray& bytes, QString* error);

// An empty file where none exists; an existing file is left as it is.
bool CreateEmptyFile(const QString& path, QString* error);

// Replaces the whole file: the bytes go to tempPath in the same folder, are flushed to the disk and
// renamed over path, so that a failure at any point leaves the old file as it was. The new file
// keeps the old one's permissions; a read-only file is refused and left as it is; a symbolic link
// is followed and its target replaced (the temporary file beside the target).
bool ReplaceFile(const QString& path, const QByteArray& bytes, const QString& tempPath, QString* error);

// Writes the bytes over the start of the file and keeps what lies beyond them, through a whole new
// file as ReplaceFile does (the temporary file is path + ".new"). A missing file is created when
// create is set, otherwise the call fails.
bool WriteFileStart(const QString& path, const QByteArray& bytes, bool create, QString* error);

// Removes the file; a missing file is no failure, a read-only one is refused.
bool RemoveFile(const QString& path, QString* error);
