#pragma once
// The oscilloscope's capture file: the traces of one line, appended as they come.
#include <QString>
#include <QStringList>

// One trace as the capture file keeps it: the cup number's text and samples 1 to 100.
struct OscCaptureRecord {
    QString Cup;
    QStringList Samples;
};

// "ondal" + line text + ".osc", in the working directory.
QString OscFileName(const QString& lineText);

// Appends one record to the line's capture file, which is created when missing: "T=" + the cup
// number, CR LF, then samples 1 to 100 joined by ',', CR LF. Without a record the file is still
// created or opened and nothing is written. False, with the reason in *error (may be null), when
// the file cannot be opened or written.
bool AppendOscFile(const QString& lineText, const OscCaptureRecord* record, QString* error);
