#pragma once
// One event-log line: the text and its CR LF.
#include "storage/EventLog.h"

inline void LogLine(const QString& text)
{
    AddLog(text + QStringLiteral("\r\n"));
}
