// The backup of the configuration files into a folder and their restore, on real folders: what is
// copied, the questions, files that are missing or are their own target, a target that cannot be
// written, and the folder settings a restored configuration may name.
#include "RecordingMessages.h"
#include "TempDir.h"
#include "lots/ConfigBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Converts for streaming and comparing, so that a failed check prints readable text instead of the
// raw bytes of a QString. The result is UTF-8, and a null string gives "".
std::string S(const QString& s)
{
    return s.toStdString();
}

// Stands in for the program's way of recognising a path with a drive letter: "F:\" has a colon as
// its second character, "/etc" has not. The size is tested before at(1) because at() requires an
// index inside the string.
bool WindowsForm(const QString& f)
{
    return f.size() >= 2 && f.at(1) == QLatin1Char(':');
}

// A whole c31.cfg record as the program writes it: 6 lines (167 characters) or 4 (151), with the
// given number of exits; the field at a 1-based position can be put in place of its characters.
QByteArray MachineRecord(int exits, bool sixLines = true)
{
    // The positions, counted from 1, matter to With(): 1-4 "1190", 5 the number of lines, 6-7 the
    // exits, 8-11 "0100", 12-17 "11SSSS", 18-19 "00". With 6 lines follow 48 characters of line
    // fields (20-67), then eight fields of 4 (68-99), "000000" (100-105), "10" (106-107) and
    // thirty pairs (108-167). With 4 lines the line fields take 32 characters and everything after
    // them moves 16 places down, giving 151.
    const int lines = sixLines ? 6 : 4;
    // The exits always take two characters, so 7 is written "07"; a single digit would move every
    // later field by one.
    QByteArray r = "1190" + QByteArray::number(lines) + QByteArray::number(exits).rightJustified(2, '0') + "0100" +
                   "11SSSS" + "00";
    r += QByteArray("2060").repeated(lines) + QByteArray("1000").repeated(lines);
    r += QByteArray("1000").repeated(8) + "000000" + "10" + QByteArray("02").repeated(30);
    return r;
}

// The field replaces as many characters as it has itself, so the length of the record does not
// change and a refusal comes from the content, not the size. The record is taken by value: the
// caller's one stays intact and can be used for the next case.
QByteArray With(QByteArray record, int position, const QByteArray& field)
{
    return record.replace(position - 1, field.size(), field);
}

// A programs file with one program; bytes above 127 in its name.
const QByteArray kPrograms = "[lista]\r\nprog3=MELE \xe0\r\n[prog3]\r\npeso_cal1=80\r\npeso_cal2=90\r\n";

// Google Test makes a new fixture for each TEST_F, so every test starts with its own folders and
// its own recorded messages. The program and system folders play the PC, medium plays the backup
// folder.
class ConfigBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.ProgramDir = program.Path();
        places.SystemFolder = system.Path();
        // With this flag set programmi.qz7 belongs to the set of files, which then counts four;
        // ProgramsInTheDatabaseLeaveTheProgramsFileOut clears it and expects three.
        places.ProgramsInFile = true;
    }
    // Every file of the set, sound, with contents that tell them apart (CR LF, bytes above 127).
    void FillProgramPlaces()
    {
        ASSERT_TRUE(system.Write(QStringLiteral("qz8.ini"), "[mysql]\r\nuser=sys\xe8\r\n"));
        ASSERT_TRUE(program.Write(QStringLiteral("qz8l.ini"), "[mysql]\r\nuser=local\r\npassw=sealed\r\n"));
        // The key file lies in the program folder but is not part of what is copied: the tests
        // expect it neither on the medium nor changed by a restore.
        ASSERT_TRUE(program.Write(QStringLiteral("qz8l.key"), QByteArray(32, '\x7f')));
        ASSERT_TRUE(program.Write(QStringLiteral("c31.cfg"), MachineRecord(15)));
        ASSERT_TRUE(program.Write(QStringLiteral("programmi.qz7"), kPrograms));
    }
    // A whole set in the folder: qz8.ini, qz8l.ini, c31.cfg and programmi.qz7 with these bytes.
    static void WriteSet(const TempDir& d, const QByteArray& qz8, const QByteArray& qz8l, const QByteArray& cfg,
                         const QByteArray& programs)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it; that is
        // why the callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(d.Write(QStringLiteral("qz8.ini"), qz8));
        ASSERT_TRUE(d.Write(QStringLiteral("qz8l.ini"), qz8l));
        ASSERT_TRUE(d.Write(QStringLiteral("c31.cfg"), cfg));
        ASSERT_TRUE(d.Write(QStringLiteral("programmi.qz7"), programs));
    }
    // The answers to the questions, in the order they come.
    void Answer(std::initializer_list<bool> answers)
    {
        // The files come in the order qz8.ini, qz8l.ini, c31.cfg, programmi.qz7, and one whose
        // target does not exist yet asks nothing and uses up no answer. The list must therefore
        // hold answers only for the targets already in place, or they fall to the wrong file.
        for (const bool a : answers)
            messages.AnswerNext(a);
    }
    // A restore from the folder; a folder setting with a drive letter names no folder.
    ConfigBackup::Outcome RestoreFrom(const TempDir& from)
    {
        return ConfigBackup::Restore(places, from.Path(), WindowsForm);
    }
    // Sorted by name, so the expected lists must be in that order too: "c31.cfg" comes before
    // "c31.cfg.bak". Subfolders and hidden files are not listed.
    QStringList Names(const TempDir& d) const { return QDir(d.Path()).entryList(QDir::Files, QDir::Name); }

    TempDir program, system, medium;
    ConfigBackup::Places places;
    RecordingMessages messages;
};

// The full round trip: back up, spoil all four files on the PC, restore, and compare with the
// bytes read before. The non-ASCII bytes and the CR LF would show a copy made through a text
// conversion.
TEST_F(ConfigBackupTest, BackupThenRestoreGivesBackEveryFileByteForByte)
{
    FillProgramPlaces();
    const ConfigBackup::Outcome saved = ConfigBackup::Backup(places, medium.Path());
    EXPECT_EQ(saved.Copied, 4);
    EXPECT_TRUE(saved.Error.isEmpty()) << S(saved.Error);
    EXPECT_TRUE(saved.Missing.isEmpty());
    // The key of the sealed password stays on this PC; nothing else is left on the medium.
    EXPECT_EQ(Names(medium), (QStringList{"c31.cfg", "programmi.qz7", "qz8.ini", "qz8l.ini"}));
    // The medium was empty, so there was nothing to overwrite and no question to ask.
    EXPECT_EQ(messages.Entries().size(), 0u);

    const QStringList files = {"qz8l.ini", "c31.cfg", "programmi.qz7"};
    std::map<QString, QByteArray> before;
    for (const QString& f : files)
        before[f] = program.Read(f);
    const QByteArray systemBefore = system.Read(QStringLiteral("qz8.ini"));
    // Without this change the comparison after the restore would hold even if nothing had been
    // copied.
    for (const QString& f : files)
        ASSERT_TRUE(program.Write(f, "changed since the backup"));
    ASSERT_TRUE(system.Write(QStringLiteral("qz8.ini"), "changed"));

    // All four targets exist on the PC, so each file asks its question.
    Answer({true, true, true, true});
    const ConfigBackup::Outcome restored = RestoreFrom(medium);
    EXPECT_EQ(restored.Copied, 4);
    EXPECT_TRUE(restored.Error.isEmpty()) << S(restored.Error);
    for (const QString& f : files)
        EXPECT_EQ(program.Read(f), before[f]) << S(f);
    EXPECT_EQ(system.Read(QStringLiteral("qz8.ini")), systemBefore);
    EXPECT_EQ(program.Read(QStringLiteral("qz8l.key")), QByteArray(32, '\x7f'));
    // The three configuration files share one text and the programs file has its own, last because
    // it is copied last.
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
              (std::vector<QString>{"Sovrascrivere configurazione!", "Sovrascrivere configurazione!",
                                    "Sovrascrivere configurazione!", "Sovrascrivere File programmi!"}));
    // No temporary file is left behind; the files replaced are kept beside them.
    EXPECT_EQ(Names(program), (QStringList{"c31.cfg", "c31.cfg.bak", "programmi.qz7", "programmi.qz7.bak", "qz8l.ini",
                                           "qz8l.ini.bak", "qz8l.key"}));
}

// An answer of No concerns one file only: the copy goes on with the next. Here qz8.ini and
// qz8l.ini are declined, c31.cfg is accepted and programmi.qz7 is new, hence 2 copies and 3
// questions.
TEST_F(ConfigBackupTest, EachQuestionAnsweredNoSkipsOnlyItsFile)
{
    FillProgramPlaces();
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8.ini"), "old system"));
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8l.ini"), "old local"));
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), "old cfg"));
    Answer({false, false, true});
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
    ASSERT_TRUE(program.Write(QStringLiteral("c31.cfg"), "newer"));
    // No answers are queued this time, and the recorder then replies No. There are four questions
    // instead of three because the previous backup put programmi.qz7 on the medium.
    const ConfigBackup::Outcome none = ConfigBackup::Backup(places, medium.Path());
    EXPECT_EQ(none.Copied, 0);
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 4);
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), saved);
}

TEST_F(ConfigBackupTest, ProgramsInTheDatabaseLeaveTheProgramsFileOut)
{
    FillProgramPlaces();
    places.ProgramsInFile = false;
    ASSERT_TRUE(medium.Write(QStringLiteral("programmi.qz7"), "on the medium"));
    EXPECT_EQ(ConfigBackup::Backup(places, medium.Path()).Copied, 3);
    EXPECT_EQ(medium.Read(QStringLiteral("programmi.qz7")), "on the medium");
    Answer({true, true, true});
    // The programs file on the medium holds "on the medium", which has no list of programs and
    // would refuse the restore if it were checked. Three copies show that a file left out of the
    // set is left out of the checks as well.
    EXPECT_EQ(RestoreFrom(medium).Copied, 3);
    EXPECT_EQ(program.Read(QStringLiteral("programmi.qz7")), kPrograms);
}

TEST_F(ConfigBackupTest, MissingSourcesAreNamedAndNoTargetIsEmptied)
{
    // Only the system configuration exists: c31.cfg and programmi.qz7 are missing; qz8l.ini, which
    // the program reads only when it exists, is not asked for.
    ASSERT_TRUE(system.Write(QStringLiteral("qz8.ini"), "sys"));
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), "kept on the medium"));
    const ConfigBackup::Outcome o = ConfigBackup::Backup(places, medium.Path());
    EXPECT_EQ(o.Copied, 1);
    // Missing holds the full paths of the sources, in the order of the copies.
    EXPECT_EQ(o.Missing, (QStringList{program.File("c31.cfg"), program.File("programmi.qz7")}));
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), "kept on the medium");
    EXPECT_FALSE(medium.Exists(QStringLiteral("programmi.qz7")));
    // A missing source is noticed before the question: c31.cfg exists on the medium, but nobody is
    // asked about overwriting it with a file that is not there.
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);

    // With qz8l.ini in use the system folder's file is not missed.
    ASSERT_TRUE(QFile::remove(system.File("qz8.ini")));
    ASSERT_TRUE(program.Write(QStringLiteral("qz8l.ini"), "local"));
    EXPECT_EQ(ConfigBackup::Backup(places, medium.Path()).Missing,
              (QStringList{program.File("c31.cfg"), program.File("programmi.qz7")}));

    // A restore from a folder holding only c31.cfg copies only it, without naming the others.
    TempDir only;
    ASSERT_TRUE(only.Write(QStringLiteral("c31.cfg"), MachineRecord(7)));
    // The PC has no c31.cfg at this point, so it is put in place without a question and no answer
    // is needed.
    const ConfigBackup::Outcome r = RestoreFrom(only);
    EXPECT_EQ(r.Copied, 1);
    EXPECT_TRUE(r.Found);
    EXPECT_TRUE(r.Missing.isEmpty());
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), MachineRecord(7));
    EXPECT_EQ(program.Read(QStringLiteral("qz8l.ini")), "local");

    TempDir empty;
    const ConfigBackup::Outcome nothing = RestoreFrom(empty);
    EXPECT_EQ(nothing.Copied, 0);
    // Found is what tells a folder with no file of the set from other restores that copy nothing:
    // a refused one also has Copied 0.
    EXPECT_FALSE(nothing.Found);
}

TEST_F(ConfigBackupTest, ASourceThatIsItsOwnTargetIsNotCopied)
{
    FillProgramPlaces();
    const QByteArray cfg = program.Read(QStringLiteral("c31.cfg"));
    // The program folder picked as the backup folder, and the same folder through a link.
    const QString link = medium.File("link");
    // The link gives the same files under a different path, so comparing the path texts would not
    // be enough to recognise them.
    ASSERT_TRUE(QFile::link(program.Path(), link));
    for (const QString& folder : {program.Path(), link}) {
        messages.Clear();
        Answer({true, true, true, true});
        const ConfigBackup::Outcome o = ConfigBackup::Backup(places, folder);
        // Three and not four: qz8.ini comes from the system folder, so its copy in the program
        // folder is a different file. The other three would be written onto themselves.
        EXPECT_EQ(o.SameFile.size(), 3) << S(folder);
        EXPECT_TRUE(o.Error.isEmpty());
        EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), cfg);
        EXPECT_EQ(program.Read(QStringLiteral("programmi.qz7")), kPrograms);
        EXPECT_EQ(program.Read(QStringLiteral("qz8l.ini")), "[mysql]\r\nuser=local\r\npassw=sealed\r\n");
    }
    // The backup above left a qz8.ini in the program folder, so the restore finds a whole set
    // there; again only the three files that live in that folder are their own target.
    const ConfigBackup::Outcome r = RestoreFrom(program);
    EXPECT_EQ(r.SameFile.size(), 3);
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), cfg);
}

TEST_F(ConfigBackupTest, ATargetThatCannotBeWrittenStopsTheCopiesAndKeepsItsBytes)
{
    FillProgramPlaces();
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), "read-only on the medium"));
    // Only the file is read-only; the folder still accepts new files, which is how qz8.ini and
    // qz8l.ini get there before c31.cfg fails.
    ASSERT_TRUE(QFile::setPermissions(medium.File("c31.cfg"), QFile::ReadOwner));
    // The one question is for c31.cfg, the only target present. It is answered Yes so that the
    // copy is really tried.
    Answer({true});
    const ConfigBackup::Outcome o = ConfigBackup::Backup(places, medium.Path());
    EXPECT_FALSE(o.Error.isEmpty());
    // The two files before c31.cfg stay copied, as nothing is rolled back. programmi.qz7, which
    // comes after it, is not attempted.
    EXPECT_EQ(o.Copied, 2);
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), "read-only on the medium");
    EXPECT_FALSE(medium.Exists(QStringLiteral("programmi.qz7")));
}

// Three settings of qz8l.ini name folders, and each is tried with every value below. A value that
// is not accepted refuses the whole restore, not just the setting.
TEST_F(ConfigBackupTest, ARestoredFolderSettingMustNameAFolderOfThisPc)
{
    FillProgramPlaces();
    TempDir barcodes;
    const QString link = barcodes.File("to-etc");
    // The link itself lies in an accepted kind of folder and only its destination is refused, so
    // the check has to follow links before judging the path.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), link));
    struct Case {
        QString value;
        bool accepted;
    };
    // Accepted are an existing ordinary folder, a drive letter form and an empty value. Refused
    // are a folder that does not exist, the root, system folders, a folder below one of them,
    // /home, and the link.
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
            TempDir backup;
            // The value is written raw, without INI escaping: "F:\" goes into the file with its
            // single backslash.
            const QByteArray ini = QByteArray("[custom]\r\n") + key + "=" + c.value.toUtf8() + "\r\n";
            ASSERT_TRUE(backup.Write(QStringLiteral("qz8l.ini"), ini));
            ASSERT_TRUE(backup.Write(QStringLiteral("c31.cfg"), MachineRecord(20)));
            // Both files are written again for each case because an accepted one replaces them.
            // The exits tell the records apart: 15 is the one in use, 20 the one in the backup.
            ASSERT_TRUE(program.Write(QStringLiteral("c31.cfg"), MachineRecord(15)));
            ASSERT_TRUE(program.Write(QStringLiteral("qz8l.ini"), "in use"));
            messages.Clear();
            // Two questions at most, for qz8l.ini and c31.cfg; the backup holds no other file.
            Answer({true, true});
            const ConfigBackup::Outcome o = RestoreFrom(backup);
            EXPECT_EQ(o.Refused.isEmpty(), c.accepted) << key << " " << S(c.value) << " " << S(o.Refused);
            if (c.accepted) {
                // c31.cfg comes after qz8l.ini in the order, so finding the record with 20 exits
                // shows that the restore went on past the checked setting.
                EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), MachineRecord(20)) << key << " " << S(c.value);
            } else {
                EXPECT_TRUE(o.Refused.contains(QString::fromLatin1(key)));
                EXPECT_EQ(o.Copied, 0);
                EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);
                // c31.cfg in the backup is sound, yet it is not restored: the setting in qz8l.ini
                // is judged before any file is replaced or any question asked.
                EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), MachineRecord(15));
                EXPECT_EQ(program.Read(QStringLiteral("qz8l.ini")), "in use");
            }
        }
    }
}

TEST_F(ConfigBackupTest, ARestoreMakesTheSystemFolderOfAPcThatNeverUsedIt)
{
    // The path is inside the temporary folder but nothing has created it, so the restore has to
    // make the folder before it can write qz8.ini. With no target there is no question either.
    places.SystemFolder = system.File("orvane");
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8.ini"), "[mysql]\r\nuser=sys\r\n"));
    const ConfigBackup::Outcome o = RestoreFrom(medium);
    EXPECT_TRUE(o.Error.isEmpty()) << S(o.Error);
    EXPECT_EQ(o.Copied, 1);
    EXPECT_EQ(system.Read(QStringLiteral("orvane/qz8.ini")), "[mysql]\r\nuser=sys\r\n");
}

// Each case puts one file in an otherwise sound set and restores it. Either all four files are
// copied or none is, whatever the place of the damaged one in the order.
TEST_F(ConfigBackupTest, EachFileIsCheckedAndADamagedOneRefusesTheWholeRestore)
{
    struct Case {
        const char* file;
        QByteArray bytes;
        bool accepted;
    };
    // The c31.cfg cases start from this record of 167 characters. One line end after it is
    // accepted (169), two are not (171), nor is one more digit (168). Through With(), position 5
    // spoils the number of lines, 6 makes the exits 31, 8 puts a letter in a number, 44 a minus
    // sign in the first field of the second line group, and 120 blanks the seventh of the thirty
    // pairs.
    const QByteArray good = MachineRecord(15);
    // For the INI files the cases fix these rules: section names match in any case, blanks around
    // "=", comments, tabs and a lone CR as line end are accepted; an entry before the first
    // section, one without "=" or without a name, an unclosed bracket, an empty file and control
    // bytes such as 0x00 or 0x1a are refused. The "\x7f" is a literal apart from "ELF" because E
    // is a hexadecimal digit and would be read as part of the escape.
    const Case cases[] = {
        // c31.cfg: a whole record in either layout, at most one line end after it.
        {"c31.cfg", MachineRecord(9), true},
        {"c31.cfg", MachineRecord(9) + "\r\n", true},
        {"c31.cfg", MachineRecord(9, false), true},
        {"c31.cfg", MachineRecord(9) + "\r\n\r\n", false},
        {"c31.cfg", good.left(80), false},
        {"c31.cfg", good + "0", false},
        {"c31.cfg", QByteArray(), false},
        {"c31.cfg", With(good, 30, QByteArray(1, '\0')), false},
        {"c31.cfg", With(good, 8, "01x0"), false},
        {"c31.cfg", With(good, 44, "-100"), false},
        {"c31.cfg", With(good, 120, "  "), false},
        {"c31.cfg", With(good, 5, "0"), false},
        {"c31.cfg", With(good, 5, "7"), false},
        {"c31.cfg", With(good, 6, "31"), false},
        {"c31.cfg", With(good, 12, " "), false},
        {"c31.cfg", With(good, 13, "2"), false},
        {"c31.cfg", With(good, 15, "s"), false},
        {"c31.cfg", With(good, 1, "0"), false},
        {"c31.cfg", With(good, 3, "8"), false},
        // A field with leading blanks reads as the reader takes it.
        {"c31.cfg", With(good, 8, "  50"), true},
        // programmi.qz7: an INI file with its list of programs.
        {"programmi.qz7", "[lista]\r\n", true},
        {"programmi.qz7", "; programmi\r\n[LISTA]\r\nprog1 = UVA\r\n\r\n[prog1]\r\nnome_cal1=A\tB\r\n", true},
        {"programmi.qz7", QByteArray(3000, 'p'), false},
        {"programmi.qz7", kPrograms + QByteArray(1, '\0') + "\x01\x02", false},
        {"programmi.qz7", "[prog3]\r\npeso_cal1=80\r\n", false},
        {"programmi.qz7", "[lista]\r\nprog3\r\n", false},
        {"programmi.qz7", "[lista\r\nprog3=MELE\r\n", false},
        {"programmi.qz7", QByteArray(), false},
        // The configuration files.
        {"qz8l.ini", "# locale\r\n[custom]\r\nautorefresh=5\r\n", true},
        {"qz8l.ini", "autorefresh=5\r\n[custom]\r\n", false},
        {"qz8l.ini", "[custom]\r\n=5\r\n", false},
        {"qz8l.ini",
         "\x7f"
         "ELF\x02\x01\x01",
         false},
        {"qz8l.ini", QByteArray(), false},
        {"qz8.ini", "[mysql]\r\nuser=\x1a\r\n", false},
        {"qz8.ini", "[mysql]\ruser=root\r", true},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        // An accepted case leaves .bak files behind, and the list of names at the end of a refused
        // case allows none. Everything is removed and written afresh so that no case depends on
        // the one before.
        for (const QString& f :
             {QStringLiteral("c31.cfg"), QStringLiteral("programmi.qz7"), QStringLiteral("qz8l.ini"),
              QStringLiteral("qz8l.ini.bak"), QStringLiteral("c31.cfg.bak"), QStringLiteral("programmi.qz7.bak")})
            QFile::remove(program.File(f));
        QFile::remove(system.File(QStringLiteral("qz8.ini.bak")));
        FillProgramPlaces();
        TempDir backup;
        // Every other file of the set sound on the medium, after the one in question in the order.
        ASSERT_NO_FATAL_FAILURE(WriteSet(backup, "[mysql]\r\nuser=medium\r\n", "[custom]\r\nautorefresh=4\r\n",
                                         MachineRecord(20), "[lista]\r\nprog5=PERE\r\n"));
        // Written after the set, in place of its sound copy of the same file.
        ASSERT_TRUE(backup.Write(name, c.bytes));
        messages.Clear();
        Answer({true, true, true, true});
        const ConfigBackup::Outcome o = RestoreFrom(backup);
        // Shown in hexadecimal because some contents hold NUL and control bytes, and cut to 40
        // bytes because one of them is 3000 long.
        const std::string what = std::string(c.file) + " " + c.bytes.left(40).toHex().toStdString();
        EXPECT_EQ(o.Refused.isEmpty(), c.accepted) << what << " " << S(o.Refused);
        if (c.accepted) {
            EXPECT_EQ(o.Copied, 4) << what;
            // Both operands are folders of the fixture, so the expression refers to the folder
            // itself and copies nothing. The bytes must match exactly: a lone CR or a final line
            // end is not normalised.
            EXPECT_EQ((name == "qz8.ini" ? system : program).Read(name), c.bytes) << what;
            continue;
        }
        // Named, and nothing replaced, asked or kept.
        EXPECT_TRUE(o.Refused.startsWith(QStringLiteral("Ripristino non eseguito: il file ") + backup.File(name) +
                                         QStringLiteral(" non è valido: ")))
            << what << " " << S(o.Refused);
        // Only the start and the end of the message are fixed; the reason between them can be
        // reworded without changing this test.
        EXPECT_TRUE(o.Refused.endsWith(QStringLiteral("Nessun file è stato ripristinato."))) << what;
        // With programmi.qz7 damaged, the three sound files come before it. A restore that checked
        // each file just before copying it would already have replaced them, so all the checks
        // must come before the first copy.
        EXPECT_EQ(o.Copied, 0) << what;
        EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0) << what;
        EXPECT_EQ(system.Read(QStringLiteral("qz8.ini")), "[mysql]\r\nuser=sys\xe8\r\n") << what;
        EXPECT_EQ(program.Read(QStringLiteral("qz8l.ini")), "[mysql]\r\nuser=local\r\npassw=sealed\r\n") << what;
        EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), MachineRecord(15)) << what;
        EXPECT_EQ(program.Read(QStringLiteral("programmi.qz7")), kPrograms) << what;
        EXPECT_EQ(Names(program), (QStringList{"c31.cfg", "programmi.qz7", "qz8l.ini", "qz8l.key"})) << what;
    }
}

// Follows c31.cfg through two restores by its number of exits: 15 in use at first, then 1 with 15
// kept, then 2 with 1 kept. Only one earlier version survives.
TEST_F(ConfigBackupTest, ARestoreKeepsTheFilesItReplacesUntilTheNextRestore)
{
    FillProgramPlaces();
    TempDir first;
    ASSERT_NO_FATAL_FAILURE(WriteSet(first, "[mysql]\r\nuser=first\r\n", "[custom]\r\nautorefresh=1\r\n",
                                     MachineRecord(1), "[lista]\r\nprog1=UNO\r\n"));
    // qz8.ini replaced, qz8l.ini kept by No, c31.cfg and programmi.qz7 replaced.
    Answer({true, false, true, true});
    const ConfigBackup::Outcome o = RestoreFrom(first);
    EXPECT_EQ(o.Copied, 3);
    EXPECT_EQ(o.Kept, (QStringList{system.File("qz8.ini.bak"), program.File("c31.cfg.bak"),
                                   program.File("programmi.qz7.bak")}));
    EXPECT_EQ(system.Read(QStringLiteral("qz8.ini.bak")), "[mysql]\r\nuser=sys\xe8\r\n");
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg.bak")), MachineRecord(15));
    EXPECT_EQ(program.Read(QStringLiteral("programmi.qz7.bak")), kPrograms);
    // A file declined with No is not replaced, so nothing is set aside for it and Kept does not
    // name it.
    EXPECT_FALSE(program.Exists(QStringLiteral("qz8l.ini.bak")));
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), MachineRecord(1));
    // The backup keeps nothing on the medium.
    messages.Clear();
    // A new folder that hides the fixture's medium until the end of the test. It holds only
    // c31.cfg, so the backup asks one question.
    TempDir medium;
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), MachineRecord(30)));
    Answer({true});
    // The backup does overwrite c31.cfg here, but keeping the replaced file is done by the restore
    // alone.
    EXPECT_EQ(ConfigBackup::Backup(places, medium.Path()).Kept, QStringList());
    EXPECT_EQ(QDir(medium.Path()).entryList(QDir::Files).filter(QStringLiteral(".bak")), QStringList());

    // The next restore keeps what it replaces in place of what the first one kept.
    TempDir second;
    ASSERT_TRUE(second.Write(QStringLiteral("c31.cfg"), MachineRecord(2)));
    Answer({true});
    const ConfigBackup::Outcome again = RestoreFrom(second);
    EXPECT_EQ(again.Copied, 1);
    EXPECT_EQ(again.Kept, QStringList{program.File("c31.cfg.bak")});
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg.bak")), MachineRecord(1));
    EXPECT_EQ(program.Read(QStringLiteral("c31.cfg")), MachineRecord(2));
    // The second folder had no programmi.qz7, so the copy kept by the first restore stays: a .bak
    // is replaced only together with its own file.
    EXPECT_EQ(program.Read(QStringLiteral("programmi.qz7.bak")), kPrograms);
}

// Works on the path alone, so the files need not exist. The root keeps its slash, while a bare
// file name gives an empty string and not ".".
TEST(ConfigBackupFolder, TheFolderOfTheChosenFile)
{
    EXPECT_EQ(S(ConfigBackup::FolderOf(QStringLiteral("/media/usb/qz8.qz8"))), "/media/usb");
    EXPECT_EQ(S(ConfigBackup::FolderOf(QStringLiteral("/qz8.qz8"))), "/");
    EXPECT_EQ(S(ConfigBackup::FolderOf(QStringLiteral("qz8.qz8"))), "");
}

}  // namespace
