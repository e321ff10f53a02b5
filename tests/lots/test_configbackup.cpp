// The backup of the configuration files into a folder and their restore, on real folders: what is
// copied, the questions, files that are missing or are their own target, a target that cannot be
// written, and the folder settings a restored configuration may name.
#include "TempDir.h"
#include "lots/ConfigBackup.h"
#include "platform/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// Passed to Restore as its test for paths written the Windows way: "F:\" has a colon as its second
// character, "/etc" has not. The length is checked first, because at(1) on a shorter string is out
// of range.
bool WindowsForm(const QString& f)
{
    return f.size() >= 2 && f.at(1) == QLatin1Char(':');
}

// Three temporary folders play the program folder, the system folder and the backup medium. Places
// holds the first two, while the medium is handed to each call.
class ConfigBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.ProgramDir = program.Path();
        places.SystemFolder = system.Path();
        // Puts programmi.qz7 into the set. With false it is left out of both directions.
        places.ProgramsInFile = true;
    }
    // Every file of the set, with contents that tell them apart (CR LF, a NUL, bytes above 127).
    void FillProgramPlaces()
    {
        ASSERT_TRUE(system.Write(QStringLiteral("qz8.ini"), "[mysql]\r\nuser=sys\r\n"));
        ASSERT_TRUE(program.Write(QStringLiteral("qz8l.ini"), "[mysql]\r\nuser=local\r\npassw=sealed\r\n"));
        // Written so that the tests can show it is left alone: it is neither copied out nor
        // changed by a restore.
        ASSERT_TRUE(program.Write(QStringLiteral("qz8l.key"), QByteArray(32, '\x7f')));
        // The NUL is appended as a single char, since a literal containing it would be cut there
        // when turned into a QByteArray.
        ASSERT_TRUE(program.Write(QStringLiteral("c31.cfg"), QByteArray("14115100", 8) + '\0' + "\xe0\xff"));
        ASSERT_TRUE(program.Write(QStringLiteral("programmi.qz7"), QByteArray(3000, 'p')));
    }
    // Sorted by name, so the result can be compared with a fixed list, and an extra file in the
    // folder makes the comparison fail.
    QStringList Names(const TempDir& d) const { return QDir(d.Path()).entryList(QDir::Files, QDir::Name); }

    TempDir program, system, medium;
    ConfigBackup::Places places;
    RecordingMessages messages;
};

TEST_F(ConfigBackupTest, BackupThenRestoreGivesBackEveryFileByteForByte)
{
    FillProgramPlaces();
    // The medium is empty, so no target exists and no question is asked, as the empty message list
    // confirms.
    const ConfigBackup::Outcome saved = ConfigBackup::Backup(places, medium.Path());
    EXPECT_EQ(saved.Copied, 4);
    EXPECT_TRUE(saved.Error.isEmpty()) << S(saved.Error);
    EXPECT_TRUE(saved.Missing.isEmpty());
    // The key of the sealed password stays on this PC; nothing else is left on the medium.
    EXPECT_EQ(Names(medium), (QStringList{"c31.cfg", "programmi.qz7", "qz8.ini", "qz8l.ini"}));
    EXPECT_EQ(messages.Entries().size(), 0u);

    // These three go back to the program folder. qz8.ini belongs to the system folder and is
    // followed separately.
    const QStringList files = {"qz8l.ini", "c31.cfg", "programmi.qz7"};
    std::map<QString, QByteArray> before;
    for (const QString& f : files)
        before[f] = program.Read(f);
    const QByteArray systemBefore = system.Read(QStringLiteral("qz8.ini"));
    // The originals are spoiled first. Otherwise a restore that copied nothing would pass the
    // comparison as well.
    for (const QString& f : files)
        ASSERT_TRUE(program.Write(f, "changed since the backup"));
    ASSERT_TRUE(system.Write(QStringLiteral("qz8.ini"), "changed"));

    // One answer for each target that already exists, used up in the order of the questions. The
    // programs file comes last and has a text of its own.
    messages.AnswerNext(true);
    messages.AnswerNext(true);
    messages.AnswerNext(true);
    messages.AnswerNext(true);
    const ConfigBackup::Outcome restored = ConfigBackup::Restore(places, medium.Path(), WindowsForm);
    EXPECT_EQ(restored.Copied, 4);
    EXPECT_TRUE(restored.Error.isEmpty()) << S(restored.Error);
    for (const QString& f : files)
        EXPECT_EQ(program.Read(f), before[f]) << S(f);
    EXPECT_EQ(system.Read(QStringLiteral("qz8.ini")), systemBefore);
    EXPECT_EQ(program.Read(QStringLiteral("qz8l.key")), QByteArray(32, '\x7f'));
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
              (std::vector<QString>{"Sovrascrivere configurazione!", "Sovrascrivere configurazione!",
                                    "Sovrascrivere configurazione!", "Sovrascrivere File programmi!"}));
    // No temporary file is left behind.
    EXPECT_EQ(Names(program), (QStringList{"c31.cfg", "programmi.qz7", "qz8l.ini", "qz8l.key"}));
}

TEST_F(ConfigBackupTest, EachQuestionAnsweredNoSkipsOnlyItsFile)
{
    FillProgramPlaces();
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8.ini"), "old system"));
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8l.ini"), "old local"));
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), "old cfg"));
    // The questions follow the order qz8.ini, qz8l.ini, c31.cfg. The two refusals keep the old
    // files, and the Yes together with the unasked programmi.qz7 makes two copies.
    messages.AnswerNext(false);
    messages.AnswerNext(false);
    messages.AnswerNext(true);
    // programmi.qz7 is not on the medium: copied without a question.
    const ConfigBackup::Outcome o = ConfigBackup::Backup(places, medium.Path());
    EXPECT_EQ(o.Copied, 2);
    EXPECT_EQ(medium.Read(QStringLiteral("qz8.ini")), "old system");
    EXPECT_EQ(medium.Read(QStringLiteral("qz8l.ini")), "old local");
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), program.Read(QStringLiteral("c31.cfg")));
    EXPECT_EQ(medium.Read(QStringLiteral("programmi.qz7")), program.Read(QStringLiteral("programmi.qz7")));
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 3);

    // Every question answered No: nothing changes.
    messages.Clear();
    const QByteArray saved = medium.Read(QStringLiteral("c31.cfg"));
    // The source now differs from its copy, so an unwanted overwrite would be seen.
    ASSERT_TRUE(program.Write(QStringLiteral("c31.cfg"), "newer"));
    // The first backup put programmi.qz7 on the medium, so this time there are four questions. No
    // answer was queued, and the recorder then replies No.
    const ConfigBackup::Outcome none = ConfigBackup::Backup(places, medium.Path());
    EXPECT_EQ(none.Copied, 0);
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 4);
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), saved);
}

TEST_F(ConfigBackupTest, ProgramsInTheDatabaseLeaveTheProgramsFileOut)
{
    FillProgramPlaces();
    places.ProgramsInFile = false;
    // Has other contents than the program folder's file, so a copy in either direction would be
    // noticed.
    ASSERT_TRUE(medium.Write(QStringLiteral("programmi.qz7"), "on the medium"));
    EXPECT_EQ(ConfigBackup::Backup(places, medium.Path()).Copied, 3);
    EXPECT_EQ(medium.Read(QStringLiteral("programmi.qz7")), "on the medium");
    // The backup needed no answers, but the restore finds its three targets in place and asks for
    // each.
    messages.AnswerNext(true);
    messages.AnswerNext(true);
    messages.AnswerNext(true);
    EXPECT_EQ(ConfigBackup::Restore(places, medium.Path(), WindowsForm).Copied, 3);
    EXPECT_EQ(program.Read(QStringLiteral("programmi.qz7")), QByteArray(3000, 'p'));
}

TEST_F(ConfigBackupTest, MissingSourcesAreNamedAndNoTargetIsEmptied)
{
    // Only the system configuration exists: c31.cfg and programmi.qz7 are missing; qz8l.ini, which
    // the program reads only when it exists, is not asked for.
    ASSERT_TRUE(system.Write(QStringLiteral("qz8.ini"), "sys"));
    // A target whose source is missing. Opening it for writing before looking at the source would
    // leave it empty.
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), "kept on the medium"));
    const ConfigBackup::Outcome o = ConfigBackup::Backup(places, medium.Path());
    EXPECT_EQ(o.Copied, 1);
    // Missing sources are listed with their full path, in the order of the set.
    EXPECT_EQ(o.Missing, (QStringList{program.File("c31.cfg"), program.File("programmi.qz7")}));
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), "kept on the medium");
    EXPECT_FALSE(medium.Exists(QStringLiteral("programmi.qz7")));
    // c31.cfg exists on the medium, yet there is no question: a missing source is passed over
    // before the operator is asked.
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);

    // With qz8l.ini in use the system folder's file is not missed.
    ASSERT_TRUE(QFile::remove(system.File("qz8.ini")));
    ASSERT_TRUE(program.Write(QStringLiteral("qz8l.ini"), "local"));
    // Neither configuration file is listed: qz8l.ini is there, and its presence makes the absent
    // qz8.ini acceptable.
    EXPECT_EQ(ConfigBackup::Backup(places, medium.Path()).Missing,
              (QStringList{program.File("c31.cfg"), program.File("programmi.qz7")}));

    // A restore from a folder holding only c31.cfg copies only it, without naming the others.
    TempDir only;
    ASSERT_TRUE(only.Write(QStringLiteral("c31.cfg"), "only this"));
    const ConfigBackup::Outcome r = ConfigBackup::Restore(places, only.Path(), WindowsForm);
    EXPECT_EQ(r.Copied, 1);
    // Found tells that the folder held at least one file of the set, which Copied alone cannot
    // say, since it is also 0 when the operator declines each file.
    EXPECT_TRUE(r.Found);
    EXPECT_TRUE(r.Missing.isEmpty());
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), "only this");
    EXPECT_EQ(program.Read(QStringLiteral("qz8l.ini")), "local");

    TempDir empty;
    const ConfigBackup::Outcome nothing = ConfigBackup::Restore(places, empty.Path(), WindowsForm);
    EXPECT_EQ(nothing.Copied, 0);
    // An empty folder is reported as such and not as an error of copying.
    EXPECT_FALSE(nothing.Found);
}

TEST_F(ConfigBackupTest, ASourceThatIsItsOwnTargetIsNotCopied)
{
    FillProgramPlaces();
    const QByteArray cfg = program.Read(QStringLiteral("c31.cfg"));
    // The program folder picked as the backup folder, and the same folder through a link.
    const QString link = medium.File("link");
    // The link gives the program folder a second path. Comparing path texts would take its files
    // for different ones, so the check has to see through the link.
    ASSERT_TRUE(QFile::link(program.Path(), link));
    for (const QString& folder : {program.Path(), link}) {
        messages.Clear();
        // qz8.ini comes from the system folder and is really copied here. In the second round it
        // already exists in the program folder and raises a question, for which an answer must be
        // ready.
        messages.AnswerNext(true);
        messages.AnswerNext(true);
        messages.AnswerNext(true);
        messages.AnswerNext(true);
        const ConfigBackup::Outcome o = ConfigBackup::Backup(places, folder);
        // The three files that live in the program folder. They are counted apart and are not
        // errors.
        EXPECT_EQ(o.SameFile.size(), 3) << S(folder);
        EXPECT_TRUE(o.Error.isEmpty());
        // Copying a file onto itself could empty it before it is read, so the contents are
        // compared as well as the counts.
        EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), cfg);
        EXPECT_EQ(program.Read(QStringLiteral("programmi.qz7")), QByteArray(3000, 'p'));
        EXPECT_EQ(program.Read(QStringLiteral("qz8l.ini")), "[mysql]\r\nuser=local\r\npassw=sealed\r\n");
    }
    const ConfigBackup::Outcome r = ConfigBackup::Restore(places, program.Path(), WindowsForm);
    EXPECT_EQ(r.SameFile.size(), 3);
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), cfg);
}

TEST_F(ConfigBackupTest, ATargetThatCannotBeWrittenStopsTheCopiesAndKeepsItsBytes)
{
    FillProgramPlaces();
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), "read-only on the medium"));
    // Takes away the owner's right to write, so the Yes given next leads to a copy that must fail.
    ASSERT_TRUE(QFile::setPermissions(medium.File("c31.cfg"), QFile::ReadOwner));
    messages.AnswerNext(true);
    const ConfigBackup::Outcome o = ConfigBackup::Backup(places, medium.Path());
    EXPECT_FALSE(o.Error.isEmpty());
    // qz8.ini and qz8l.ini come before the failure and stay copied. programmi.qz7 comes after it
    // and is not tried, which is why it is absent from the medium.
    EXPECT_EQ(o.Copied, 2);
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), "read-only on the medium");
    EXPECT_FALSE(medium.Exists(QStringLiteral("programmi.qz7")));
}

TEST_F(ConfigBackupTest, ARestoredFolderSettingMustNameAFolderOfThisPc)
{
    FillProgramPlaces();
    TempDir barcodes;
    const QString link = barcodes.File("to-etc");
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), link));
    struct Case {
        QString value;
        bool accepted;
    };
    // An existing ordinary folder, an empty value and a drive letter pass. A folder that does not
    // exist, the root, system folders and /home are refused, and so is a link that leads to /etc
    // under a harmless name.
    const Case cases[] = {
        {barcodes.Path(), true},
        {QStringLiteral("F:\\"), true},  // a drive letter names no folder here
        {QString(), true},
        {barcodes.File("missing"), false},
        {QStringLiteral("/"), false},
        {QStringLiteral("/etc"), false},
        {QStringLiteral("/usr/share"), false},
        {QStringLiteral("/home"), false},
        {link, false},
    };
    for (const char* key : {"corveniadir", "tracciabilitadir", "trdir_vk"}) {
        for (const Case& c : cases) {
            // A new folder for each case, so the setting under test is the one the restore reads.
            TempDir backup;
            const QByteArray ini = QByteArray("[custom]\r\n") + key + "=" + c.value.toUtf8() + "\r\n";
            ASSERT_TRUE(backup.Write(QStringLiteral("qz8l.ini"), ini));
            ASSERT_TRUE(backup.Write(QStringLiteral("c31.cfg"), "from the backup"));
            // Written again in each round, because an accepted case has replaced both files.
            ASSERT_TRUE(program.Write(QStringLiteral("c31.cfg"), "in use"));
            ASSERT_TRUE(program.Write(QStringLiteral("qz8l.ini"), "in use"));
            messages.Clear();
            // Both targets exist, so an accepted restore asks twice. A refused one leaves these
            // answers unused.
            messages.AnswerNext(true);
            messages.AnswerNext(true);
            const ConfigBackup::Outcome o = ConfigBackup::Restore(places, backup.Path(), WindowsForm);
            EXPECT_EQ(o.Refused.isEmpty(), c.accepted) << key << " " << S(c.value) << " " << S(o.Refused);
            if (c.accepted) {
                EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), "from the backup") << key << " " << S(c.value);
            } else {
                EXPECT_TRUE(o.Refused.contains(QString::fromLatin1(key)));
                // One bad setting stops the whole restore: c31.cfg, which has nothing to do with
                // it, is not copied either. The check runs before the first question, so the
                // operator is not asked about a restore that will not happen.
                EXPECT_EQ(o.Copied, 0);
                EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);
                EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), "in use");
                EXPECT_EQ(program.Read(QStringLiteral("qz8l.ini")), "in use");
            }
        }
    }
}

TEST_F(ConfigBackupTest, ARestoreMakesTheSystemFolderOfAPcThatNeverUsedIt)
{
    // A subfolder that does not exist yet. The restore has to create it before it can write
    // qz8.ini there.
    places.SystemFolder = system.File("orvane");
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8.ini"), "[mysql]\r\nuser=sys\r\n"));
    const ConfigBackup::Outcome o = ConfigBackup::Restore(places, medium.Path(), WindowsForm);
    EXPECT_TRUE(o.Error.isEmpty()) << S(o.Error);
    EXPECT_EQ(o.Copied, 1);
    EXPECT_EQ(system.Read(QStringLiteral("orvane/qz8.ini")), "[mysql]\r\nuser=sys\r\n");
}

TEST(ConfigBackupFolder, TheFolderOfTheChosenFile)
{
    EXPECT_EQ(S(ConfigBackup::FolderOf(QStringLiteral("/media/usb/qz8.qz8"))), "/media/usb");
    // For a file in the root the slash is kept, since cutting at the last slash would leave an
    // empty path.
    EXPECT_EQ(S(ConfigBackup::FolderOf(QStringLiteral("/qz8.qz8"))), "/");
    // A bare file name gives an empty string and not ".", so a caller can tell that no folder was
    // named.
    EXPECT_EQ(S(ConfigBackup::FolderOf(QStringLiteral("qz8.qz8"))), "");
}

}  // namespace
