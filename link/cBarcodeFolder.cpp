#include "link/cBarcodeFolder.h"

#include "platform/Ansi.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int OpenFolder(const QByteArray& path)
{
    // An empty setting opens nothing: joined with a name it would point into the root folder.
    if (path.isEmpty())
        return -1;
    return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void CloseFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// ASCII letters only, whatever the locale.
char LowerAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

std::string SortKey(const std::string& name)
{
    std::string key = name;
    for (char& ch : key)
        ch = LowerAscii(ch);
    return key;
}

cBarcodeFolder::Stamp StampOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

struct Match {
    std::string name;
    cBarcodeFolder::Stamp stamp;
};

// The regular files of the folder whose names match, in name order.
std::vector<Match> ListMatches(int folder, char extension)
{
    std::vector<Match> matches;
    const int listFd = ::dup(folder);
    if (listFd < 0)
        return matches;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return matches;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!cBarcodeFolder::Matches(name, extension))
            continue;
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            matches.push_back({name, StampOf(st)});
    }
    ::closedir(dir);
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        const std::string ka = SortKey(a.name), kb = SortKey(b.name);
        return ka != kb ? ka < kb : a.name < b.name;
    });
    return matches;
}

bool WriteAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// Copies everything from in to out; head gets the first kCodeBytes bytes.
bool CopyAll(int in, int out, QByteArray& head, off_t& total)
{
    char buffer[65536];
    total = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (head.size() < cBarcodeFolder::kCodeBytes)
            head.append(buffer, std::min<qsizetype>(n, cBarcodeFolder::kCodeBytes - head.size()));
        if (!WriteAll(out, buffer, n))
            return false;
        total += n;
    }
}

std::string TempName()
{
    static std::atomic<unsigned> counter{0};
    return ".orvane-barcode-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
}

}  // namespace

cBarcodeFolder::cBarcodeFolder(const QString& sourceFolder, const QString& archiveFolder, char extension)
    : source_(QFile::encodeName(sourceFolder)), archive_(QFile::encodeName(archiveFolder)), extension_(extension)
{
}

bool cBarcodeFolder::Matches(const std::string& name, char extension)
{
    const size_t n = name.size();
    if (n < 2 || name[n - 2] != '.')
        return false;
    return LowerAscii(name[n - 1]) == extension;
}

QString cBarcodeFolder::CodeOf(const QByteArray& head)
{
    QByteArray kept;
    for (qsizetype i = 0; i < head.size() && i < kCodeBytes; ++i) {
        if (static_cast<unsigned char>(head[i]) > 32)
            kept.append(head[i]);
    }
    return Ansi::Decode(kept);
}

std::vector<QString> cBarcodeFolder::TakeNotices()
{
    std::vector<QString> notices;
    notices.swap(notices_);
    return notices;
}

cBarcodeFolder::Outcome cBarcodeFolder::TakeOne(QString& code)
{
    const int sourceDir = OpenFolder(source_);
    if (sourceDir < 0) {
        seen_.clear();
        return Outcome::NoFile;
    }
    const std::vector<Match> matches = ListMatches(sourceDir, extension_);

    // The files unchanged since the previous scan; what this scan sees is kept for the next.
    std::vector<Match> settled;
    std::map<std::string, Stamp> now;
    for (const Match& m : matches) {
        const auto before = seen_.find(m.name);
        if (before != seen_.end() && before->second == m.stamp)
            settled.push_back(m);
        now.emplace(m.name, m.stamp);
    }
    seen_.swap(now);
    std::erase_if(tried_, [this](const std::string& n) { return !seen_.count(n); });
    std::erase_if(tooLarge_, [this](const std::string& n) {
        const auto it = seen_.find(n);
        return it == seen_.end() || it->second.size <= kMaxFileBytes;
    });
    if (matches.empty()) {
        CloseFd(sourceDir);
        return Outcome::NoFile;
    }
    if (settled.empty()) {
        CloseFd(sourceDir);
        return Outcome::Waiting;
    }

    // The first settled file not yet tried in this round.
    auto pick = std::find_if(settled.begin(), settled.end(), [this](const Match& m) { return !tried_.count(m.name); });
    if (pick == settled.end()) {
        for (const Match& m : settled)
            tried_.erase(m.name);
        pick = settled.begin();
    }
    const Match chosen = *pick;

    Outcome outcome = Outcome::LeftFailed;
    if (chosen.stamp.size > kMaxFileBytes) {
        outcome = Outcome::LeftTooLarge;
        if (tooLarge_.insert(chosen.name).second)
            notices_.push_back(QStringLiteral("Barcode: file %1 di %2 byte, oltre 64 KiB: lasciato nella cartella\r\n")
                                   .arg(Ansi::Decode(QByteArray::fromStdString(chosen.name)))
                                   .arg(qint64(chosen.stamp.size)));
    } else {
        const int archiveDir = OpenFolder(archive_);
        struct stat src {
        }, arc{};
        // An archive folder that is the exchange folder itself would turn the copy into the file it
        // copies, and the deletion would then remove the only copy.
        if (archiveDir >= 0 && ::fstat(sourceDir, &src) == 0 && ::fstat(archiveDir, &arc) == 0 &&
            !(src.st_dev == arc.st_dev && src.st_ino == arc.st_ino))
            outcome = Take(sourceDir, archiveDir, chosen.name, code);
        CloseFd(archiveDir);
    }
    CloseFd(sourceDir);

    if (outcome == Outcome::Taken)
        tried_.erase(chosen.name);
    else
        tried_.insert(chosen.name);
    return outcome;
}

cBarcodeFolder::Outcome cBarcodeFolder::Take(int sourceDir, int archiveDir, const std::string& name, QString& code)
{
    const int in = ::openat(sourceDir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return Outcome::LeftFailed;
    struct stat before {};
    if (::fstat(in, &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > kMaxFileBytes) {
        ::close(in);
        return Outcome::LeftFailed;
    }

    // The copy is written under a hidden temporary name and renamed over the archive's file only
    // when complete: no half copy is ever seen there, and a link of that name is replaced, not
    // followed.
    const std::string temp = TempName();
    const int out = ::openat(archiveDir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return Outcome::LeftFailed;
    }
    QByteArray head;
    off_t total = 0;
    bool ok = CopyAll(in, out, head, total);
    struct stat after {};
    // A file that grew or changed while it was read is still being written: try again later.
    ok = ok && ::fstat(in, &after) == 0 && SameFile(before, after) && total == after.st_size;
    if (ok) {
        const timespec times[2] = {after.st_atim, after.st_mtim};
        ::futimens(out, times);               // the copy keeps the file's time, as a Windows copy does
        ::fchmod(out, after.st_mode & 0777);  // and its permissions
        ok = ::fsync(out) == 0;
    }
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (!ok || ::renameat(archiveDir, temp.c_str(), archiveDir, name.c_str()) != 0) {
        ::unlinkat(archiveDir, temp.c_str(), 0);
        return Outcome::LeftFailed;
    }

    const QString found = CodeOf(head);
    if (found.isEmpty())
        return Outcome::LeftEmpty;
    // Delete only the file that was copied: a file rewritten under the same name since is left.
    struct stat now {};
    if (::fstatat(sourceDir, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(before, now))
        return Outcome::LeftFailed;
    if (::unlinkat(sourceDir, name.c_str(), 0) != 0)
        return Outcome::LeftFailed;
    code = found;
    return Outcome::Taken;
}
