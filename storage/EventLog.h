#pragma once
#include <QString>

// Appends "date time | message" to qz8_6l.log in ProgramDir, cut to 255 characters; callers end their
// message with CR LF. A log above 2,000,000 bytes is first moved aside as yyyymmdd0000.log; when that
// name is taken (a second rotation on one day) it beeps, once for that name, and the line goes to the
// current log.
// Never throws; a log that cannot be written loses the line and the call returns normally.
void AddLog(const QString& message);

// The folder of qz8_6l.log, ProgramDir as the console sets it at start-up; an empty folder (the
// one before start-up) stands for the executable's.
void SetEventLogFolder(const QString& programDir);
