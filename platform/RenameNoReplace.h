#pragma once
#include <QByteArray>

// Renames from to to, failing when to exists; link and unlink where the file system lacks renameat2.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to);
