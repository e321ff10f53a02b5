#pragma once
#include <QString>

// The folder of the executable, or ORVANE_DIR when set; always ends without a separator.
QString ProgramDir();

// A folder setting that starts with a drive letter and a colon ("F:\..."): it names no folder here.
bool IsWindowsFolder(const QString& folder);
