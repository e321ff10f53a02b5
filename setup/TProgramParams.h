#pragma once
// The program parameters the parameters dialog edits besides the machine configuration: the print
// font, the two automatic intervals and the three exchange folders.
#include <QFont>
#include <QString>

struct TProgramParams {
    QFont PrintFont;
    int AutoRefreshMinutes = 0;
    int AutoUpdateMinutes = 0;
    QString BarcodeDir;
    QString TraceDir;
    QString SecondTraceDir;
};
