#pragma once
// Backup of the configuration files into a folder the operator picks, and their restore from one.
// The set, in order: qz8.ini of the system folder, qz8l.ini and c31.cfg of the program folder, and
// programmi.qz7 while the programs live in that file. The key file of the sealed MySQL password is
// never part of it: a restored configuration on another PC needs the password typed again.
//
// Every file is copied whole or not at all (a temporary file renamed over the target); a source
// that is missing, or that is the target itself, is not copied and is named in the outcome. A
// restore keeps each file it replaces beside it as <name>.bak, in place of the one an earlier
// restore kept. The overwrite questions go through Messages(); nothing else is shown here.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace ConfigBackup {

// The file dialogs: "Save" for the backup (default extension qz8), "Open" for the restore; the
// chosen file's name, nothing when cancelled. A test puts its own chooser in place of the dialogs
// (an empty one restores them).
enum class Dialog { Save, Open };
using Chooser = std::function<std::optional<QString>(Dialog)>;
void SetChooser(Chooser chooser);
std::optional<QString> Choose(Dialog dialog, QWidget* parent);

// The folder part of a chosen file name, without a final separator ("/" stays "/").
QString FolderOf(const QString& fileName);

struct Places {
    QString ProgramDir;
    QString SystemFolder;  // where qz8.ini lies
    bool ProgramsInFile = true;
};

// What a file of the set holds, for the checks of a restore.
enum class Kind { Config, MachineConfig, Programs };

struct Copy {
    QString Source;
    QString Target;
    QString Question;
    bool Required = true;  // a missing source is worth telling (backup)
    ConfigBackup::Kind Kind = ConfigBackup::Kind::Config;
};

// The name a restore keeps a replaced file under.
QString KeptName(const QString& target);

// The copies from the program's places into the folder (backup) or back (restore).
QList<Copy> FileSet(const Places& places, const QString& folder, bool restore);

struct Outcome {
    int Copied = 0;
    QStringList Missing;   // required sources not found
    QStringList SameFile;  // sources that are their own target
    QString Error;         // the file error that stopped the copies
    QString Refused;       // the restore was refused before any copy
    QStringList Kept;      // the replaced files a restore kept (<name>.bak)
    bool Found = false;    // at least one source existed
};

// Into the folder, which must exist.
Outcome Backup(const Places& places, const QString& folder);

// From the folder, which must exist. Every file found there is checked before any is replaced, and
// one that fails refuses the whole restore, named in Refused: a configuration file must read as an
// INI file, c31.cfg must hold a whole record (CheckMachineConfigFile), programmi.qz7 must read as a
// programs file (CheckProgramsFile). A folder setting of the barcode poller and the traceability
// export ([custom] corveniadir, tracciabilitadir, trdir_vk) that names a missing folder, the root
// or a system folder refuses it too. notSet tells a setting that names no folder (a Windows drive
// letter), which is accepted.
Outcome Restore(const Places& places, const QString& folder, const std::function<bool(const QString&)>& notSet);

// Why a folder setting may not be restored; empty when it may.
QString FolderSettingProblem(const QString& value, const std::function<bool(const QString&)>& notSet);

}  // namespace ConfigBackup
