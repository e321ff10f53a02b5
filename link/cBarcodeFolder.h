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
// A file is taken only when its size and time stamp are what the previous scan saw, so that a file
// the barcode system is still writing is left until it has settled; a file above 64 KiB is no code
// file and is left in place, with one notice. A file is deleted only after its archive copy is
// complete (with the file's time and permissions), its code is not empty and it did not change
// while it was read; otherwise it stays for a later scan and no code comes of it. A file left in
// place does not hold up the others: later scans take the files not yet tried in this round first,
// and only when every waiting file has been tried does the round start again.
#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

class cBarcodeFolder {
public:
    static constexpr int kCodeBytes = 24;
    static constexpr off_t kMaxFileBytes = 64 * 1024;

    enum class Outcome {
        NoFile,        // no matching file, or the source folder cannot be listed
        Waiting,       // matching files, but none unchanged since the previous scan
        Taken,         // copied, code handed out, file deleted
        LeftEmpty,     // copied, but no byte above 32 in the first 24: the file stays
        LeftTooLarge,  // above kMaxFileBytes: the file stays, uncopied
        LeftFailed,    // could not be read, copied or deleted, or changed meanwhile: the file stays
    };

    // extension: one letter without the dot ('p' or 'c').
    cBarcodeFolder(const QString& sourceFolder, const QString& archiveFolder, char extension);

    // One scan. On Taken, code holds the file's code; otherwise code is left as it was.
    Outcome TakeOne(QString& code);
    // The texts for the event log gathered since the last call (a file too large, once per file).
    std::vector<QString> TakeNotices();

    // The bytes above 32 of the first 24, in their order, as Windows-1252 text.
    static QString CodeOf(const QByteArray& head);
    // True when the name ends in "." + extension, in either case.
    static bool Matches(const std::string& name, char extension);

    // What a scan sees of a file; a file is settled when two scans in a row see the same.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long mtimeSec = 0;
        long mtimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    Outcome Take(int sourceDir, int archiveDir, const std::string& name, QString& code);

    QByteArray source_;  // folder names as the file system takes them
    QByteArray archive_;
    char extension_;
    std::set<std::string> tried_;        // names left in place in this round
    std::map<std::string, Stamp> seen_;  // the matching files of the previous scan
    std::set<std::string> tooLarge_;     // files too large, already reported
    std::vector<QString> notices_;
};
