#pragma once
// The file-system half of the barcode-folder poller: one scan of the exchange folder
// for one extension takes at most one dropped file, copies it whole into the archive folder,
// extracts the code of its first 24 bytes and deletes it. No queue, no thread, no lock: tPolling
// owns one of these per extension and calls it from its thread body.
//
// Matching: the names ending in "." + the extension in either case ("*.p" takes "a.p" and "A.P", as
// the Windows listing did), regular files only: directories, symbolic links, FIFOs and devices are
// never candidates, so nothing outside the exchange folder is read. Several waiting files are taken
// in the order of their names (letters compared without case, then byte by byte), which is the
// order an NTFS listing yields.
//
// A file is deleted only after its archive copy is complete, its code is not empty and it did not
// change while it was read; otherwise it stays for a later scan and no code comes of it. A file
// left in place does not hold up the others: later scans take the files not yet tried in this
// round first, and only when every waiting file has been tried does the round start again.
#include <QByteArray>
#include <QString>
#include <set>
#include <string>

class cBarcodeFolder {
public:
    static constexpr int kCodeBytes = 24;

    enum class Outcome {
        NoFile,      // no matching file, or the source folder cannot be listed
        Taken,       // copied, code handed out, file deleted
        LeftEmpty,   // copied, but no byte above 32 in the first 24: the file stays
        LeftFailed,  // could not be read, copied or deleted, or changed meanwhile: the file stays
    };

    // extension: one letter without the dot ('p' or 'c').
    cBarcodeFolder(const QString& sourceFolder, const QString& archiveFolder, char extension);

    // One scan. On Taken, code holds the file's code; otherwise code is left as it was.
    Outcome TakeOne(QString& code);

    // The bytes above 32 of the first 24, in their order, as Windows-1252 text.
    static QString CodeOf(const QByteArray& head);
    // True when the name ends in "." + extension, in either case.
    static bool Matches(const std::string& name, char extension);

private:
    Outcome Take(int sourceDir, int archiveDir, const std::string& name, QString& code);

    QByteArray source_;   // folder names as the file system takes them
    QByteArray archive_;
    char extension_;
    std::set<std::string> tried_;  // names left in place in this round
};
