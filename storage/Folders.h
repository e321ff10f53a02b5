#pragma once
#include <QString>

// folder + "/" + name; an empty folder stands for the executable's.
QString FileInFolder(const QString& folder, const QString& name);
