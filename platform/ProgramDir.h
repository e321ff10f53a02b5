#pragma once
#include <QString>

// The folder of the executable, or ORVANE_DIR when set; always ends without a separator.
QString ProgramDir();
