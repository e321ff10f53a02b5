/*
 * Lists the configuration files as pairs of source and target and copies them one by one, into a
 * folder or back from it. Backup and Restore both take their list from FileSet, where the
 * direction swaps each pair, and hand it to CopyAll, which asks before overwriting and stops at
 * the first file error. Restore first goes through the whole list to check the sources that exist,
 * and copies only when none was refused. The one state kept between calls is the chooser that can
 * replace the file dialogs.
 */
#include "lots/ConfigBackup.h"

#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "storage/Folders.h"
#include "storage/MachineConfigFile.h"
#include "storage/ProgramsFile.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <sys/stat.h>

namespace ConfigBackup {

namespace {

Chooser& CurrentChooser()
{
    static Chooser chooser;
    return chooser;
}

const QString kFilter = QStringLiteral("File di Configurazione (*.ini)");
const QString kConfigQuestion = QStringLiteral("Sovrascrivere configurazione!");
const QString kProgramsQuestion = QStringLiteral("Sovrascrivere File programmi!");

// The same file reached by two names (the same folder, a link, a second mount).
bool SameFile(const QString& a, const QString& b)
{
    struct stat sa {
    }, sb{};
    // stat follows links, so a link and the file it names compare equal. When stat fails on either
    // path, as with a target not yet created, the two count as different files.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // An inode number is unique only within its device, so both must match.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// One copy, whole or not at all; false with the file error. With keep, the target's old bytes go
// to its kept name first.
bool CopyWhole(const Copy& c, bool keep, Outcome& out)
{
    // The source is read in full first, so a failed read leaves the target and its kept copy as
    // they were.
    QByteArray bytes;
    if (!ReadFileBytes(c.Source, bytes, &out.Error))
        return false;
    // The system folder of qz8.ini may not be there yet on a PC that never used it.
    QDir().mkpath(QFileInfo(c.Target).absolutePath());
    // The old bytes must be in the kept file before the target is replaced; when that fails, the
    // copy ends here with the target still intact.
    if (keep && QFileInfo::exists(c.Target)) {
        const QString kept = KeptName(c.Target);
        QByteArray old;
        if (!ReadFileBytes(c.Target, old, &out.Error) ||
            !ReplaceFile(kept, old, kept + QStringLiteral(".new"), &out.Error))
            return false;
        out.Kept << kept;
    }
    return ReplaceFile(c.Target, bytes, c.Target + QStringLiteral(".new"), &out.Error);
}

// A file error ends the loop and leaves the files already copied in place, so Copied can be above
// 0 together with an Error. A question answered with no only skips its file and is not recorded.
Outcome CopyAll(const QList<Copy>& set, bool tellMissing, bool keep)
{
    Outcome out;
    for (const Copy& c : set) {
        if (!QFileInfo::exists(c.Source)) {
            if (tellMissing && c.Required)
                out.Missing << c.Source;
            continue;
        }
        // Set before the question, so a run where the operator declines every file still differs
        // from a folder that held none.
        out.Found = true;
        if (SameFile(c.Source, c.Target)) {
            out.SameFile << c.Source;
            continue;
        }
        if (QFileInfo::exists(c.Target) && !Messages().YesNo(c.Question))
            continue;
        if (!CopyWhole(c, keep, out))
            return out;
        ++out.Copied;
    }
    return out;
}

// Folders of the system that a setting may not name, with everything below them.
const char* const kSystemTrees[] = {"/bin",    "/boot", "/dev", "/etc",  "/lib", "/lib32", "/lib64",
                                    "/libx32", "/proc", "/run", "/sbin", "/sys", "/usr"};
// Folders that hold the folders of others: they may not be named themselves.
const char* const kSystemTops[] = {"/home", "/media", "/mnt", "/opt", "/root", "/srv", "/tmp", "/var"};

}  // namespace

void SetChooser(Chooser chooser)
{
    CurrentChooser() = std::move(chooser);
}

std::optional<QString> Choose(Dialog dialog, QWidget* parent)
{
    if (CurrentChooser())
        return CurrentChooser()(dialog);
    QFileDialog d(parent);
    d.setNameFilter(kFilter);
    if (dialog == Dialog::Save) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setDefaultSuffix(QStringLiteral("qz8"));
        // The chosen file itself is neither read nor written.
        d.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
    }
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    return d.selectedFiles().first();
}

// "/media/a.qz8" gives "/media", "/a.qz8" gives "/", and a name without a slash gives an empty
// string.
QString FolderOf(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : fileName.left(slash);
}

QList<Copy> FileSet(const Places& places, const QString& folder, bool restore)
{
    // With qz8l.ini present, a missing qz8.ini is passed over in silence; without it, a backup
    // names qz8.ini in Missing. The program folder is looked at in both directions, though a
    // restore does not use the answer.
    const bool localConfig = QFileInfo::exists(FindFileNoCase(places.ProgramDir, QStringLiteral("qz8l.ini")));
    struct Row {
        QString place;
        const char* name;
        QString question;
        bool required;
        ConfigBackup::Kind kind;
    };
    QList<Row> rows = {
        // The system folder's configuration is read only while qz8l.ini is missing.
        {places.SystemFolder, "qz8.ini", kConfigQuestion, !localConfig, Kind::Config},
        {places.ProgramDir, "qz8l.ini", kConfigQuestion, false, Kind::Config},
        {places.ProgramDir, "c31.cfg", kConfigQuestion, true, Kind::MachineConfig},
    };
    if (places.ProgramsInFile)
        rows.append({places.ProgramDir, "programmi.qz7", kProgramsQuestion, true, Kind::Programs});
    QList<Copy> set;
    for (const Row& r : rows) {
        const QString name = QString::fromLatin1(r.name);
        const QString own = FindFileNoCase(r.place, name);
        const QString there = FindFileNoCase(folder, name);
        set.append(restore ? Copy{there, own, r.question, r.required, r.kind}
                           : Copy{own, there, r.question, r.required, r.kind});
    }
    return set;
}

QString FolderSettingProblem(const QString& value, const std::function<bool(const QString&)>& notSet)
{
    if (value.trimmed().isEmpty() || (notSet && notSet(value)))
        return QString();
    const QFileInfo info(value);
    if (!info.isDir())
        return QStringLiteral("non esiste su questo PC");
    // Links and ".." are resolved here, so a link to /etc is judged as /etc. The folder must be
    // known to exist by now, because canonicalFilePath is empty for a missing path.
    const QString path = info.canonicalFilePath();
    if (path == QLatin1String("/"))
        return QStringLiteral("è la cartella radice");
    for (const char* tree : kSystemTrees) {
        const QString t = QString::fromLatin1(tree);
        // The added slash keeps "/library" from matching "/lib", while "/usr/local" still falls
        // under "/usr".
        if (path == t || path.startsWith(t + QLatin1Char('/')))
            return QStringLiteral("è una cartella di sistema");
    }
    // Only the exact folder is refused here: "/home" is, "/home/dati" is not.
    for (const char* top : kSystemTops)
        if (path == QLatin1String(top))
            return QStringLiteral("è una cartella di sistema");
    return QString();
}

QString KeptName(const QString& target)
{
    return target + QStringLiteral(".bak");
}

Outcome Backup(const Places& places, const QString& folder)
{
    return CopyAll(FileSet(places, folder, false), true, false);
}

Outcome Restore(const Places& places, const QString& folder, const std::function<bool(const QString&)>& notSet)
{
    const QList<Copy> set = FileSet(places, folder, true);
    auto refuse = [](const QString& text) {
        Outcome refused;
        refused.Found = true;
        refused.Refused = QStringLiteral("Ripristino non eseguito: ") + text +
                          QStringLiteral("\nNessun file è stato ripristinato.");
        return refused;
    };
    for (const Copy& c : set) {
        if (!QFileInfo::exists(c.Source))
            continue;
        const QString source = QDir::toNativeSeparators(c.Source);
        // Both values go into one arg call, so a "%1" inside a path is not taken for a
        // placeholder.
        const QString invalid = QStringLiteral("il file %1 non è valido: %2.");
        QString fault;
        if (c.Kind != Kind::Config) {
            const bool sound = c.Kind == Kind::MachineConfig ? CheckMachineConfigFile(c.Source, &fault)
                                                             : CheckProgramsFile(c.Source, &fault);
            if (!sound)
                return refuse(invalid.arg(source, fault));
            continue;
        }
        // One reading of the file for its check and its folder settings.
        const IniFile ini(c.Source);
        if (!ini.CheckSyntax(&fault))
            return refuse(invalid.arg(source, fault));
        // A key that is not in the file reads as F:\, a drive letter, and goes through the same
        // test; it passes when notSet recognises it as naming no folder.
        for (const char* key : {"corveniadir", "tracciabilitadir", "trdir_vk"}) {
            const QString k = QString::fromLatin1(key);
            const QString value = ini.ReadString(QStringLiteral("custom"), k, QStringLiteral("F:\\"));
            const QString problem = FolderSettingProblem(value, notSet);
            if (!problem.isEmpty())
                return refuse(
                    QStringLiteral("in %1 la cartella [custom] %2 \"%3\" %4.").arg(source, k, value, problem));
        }
    }
    return CopyAll(set, false, true);
}

}  // namespace ConfigBackup
