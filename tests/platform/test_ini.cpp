/*
 * Exercises IniFile as a reader and an in-place editor of ini files. A file is read on
 * construction, writes and deletes change the bytes held in memory, and UpdateFile puts them on
 * disk. Reading is lenient about case, blanks and quotes, while writing has to keep the untouched
 * bytes, line ends included. So the tests compare whole byte sequences, mostly on scratch files
 * and copies, and read the fixtures directly where nothing is written.
 */
#include "platform/IniFile.h"

#include "TempDir.h"
#include "platform/Ansi.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString DataPath(const QString& name)
{
    // The fixtures lie in a data folder beside this source file, found through the path the
    // compiler was given.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/data/") + name;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that can't be opened gives empty bytes, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A scratch copy of a fixture.
QString CopyFixture(const TempDir& dir, const QString& name)
{
    // Tests that write work on the copy, so the fixture stays as the reference to compare with.
    const QString path = dir.File(name);
    EXPECT_TRUE(dir.Write(name, ReadAll(DataPath(name))));
    return path;
}

struct StringCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST(IniFile, ReadsStringsWithTheProfileRules)
{
    const IniFile ini(DataPath(QStringLiteral("mixed.ini")));
    const StringCase cases[] = {
        {"custom", "prod-oraria", "si"},  // case and blanks around names and value
        {" CUSTOM ", "Prod-Oraria ", "si"},
        {"custom", "corveniadir", "D:\\barcode"},     // double quotes removed
        {"custom", "tracciabilitadir", "T:\\trace"},  // single quotes after trimming
        {"custom", "xmoltiply", "10"},                // first key wins, first section wins
        {"custom", "lev_dtara", "<none>"},            // only in the second [custom]
        {"custom", "autoupdate", "<none>"},           // commented out
        {"custom", "this line has no equals", "<none>"},
        {"unknown section", "foo", "bar ; not a comment"},
        {"encoder", "rotation direction", "rigth"},  // a header with blanks inside the brackets
        {"encoder", "copyrigth", "(c) caff\u00e8"},  // Windows-1252 on disk
        {"mappa", "ypos2", ""},
        {"nosuch", "key", "<none>"},
    };
    for (const StringCase& c : cases) {
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<none>")),
                  QString::fromUtf8(c.expected))
            << c.section << " / " << c.key;
    }
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("mappa"), QStringLiteral("ypos2")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("custom"), QStringLiteral("lev_dtara")));
}

TEST(IniFile, ReadsIntegersOnlyFromWholeNumbers)
{
    // 553 is passed as the default, so getting it back means the text was not accepted as a
    // number. There is no partial reading: "12abc" doesn't give 12.
    const IniFile ini(DataPath(QStringLiteral("mixed.ini")));
    struct Case {
        const char* section;
        const char* key;
        int expected;
    } const cases[] = {
        {"encoder", "delay tara", 553},  // "12abc": not a whole number, the default
        {"mappa", "ypos1", 553},         // "-12x"
        {"mappa", "xpos1", 553},         // "abc"
        {"mappa", "xposf1", 7},          // "+7"
        {"mappa", "ypos2", 553},         // empty value: the default
        {"mappa", "lpos1", 553},         // missing
        {"custom", "xmoltiply", 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger(QString::fromUtf8(c.section), QString::fromUtf8(c.key), 553), c.expected) << c.key;
    // A number other than 0 is true, here 10. A text that is no whole number falls back to the
    // default, so the same key gives true or false depending on the argument.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("custom"), QStringLiteral("xmoltiply"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("mappa"), QStringLiteral("xpos1"), true));  // "abc": the default
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("mappa"), QStringLiteral("xpos1"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("encoder"), QStringLiteral("delay tara"), false));  // not 12
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("mappa"), QStringLiteral("missing"), true));
}

TEST(IniFile, ByteOrderMarkAndLoneCarriageReturns)
{
    TempDir dir;
    // Uses the three line ends side by side, a lone CR, CR LF and a lone LF, and each must end a
    // line. The mark in front must not become part of the first section name.
    const QByteArray bytes = "\xEF\xBB\xBF[custom]\rxmoltiply=10\rlev_dtara=4\r\n[mappa]\nypos1=36\r";
    ASSERT_TRUE(dir.Write(QStringLiteral("a.ini"), bytes));
    IniFile ini(dir.File(QStringLiteral("a.ini")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("custom"), QStringLiteral("xmoltiply"), 0), 10);
    EXPECT_EQ(ini.ReadString(QStringLiteral("custom"), QStringLiteral("lev_dtara"), QString()), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("mappa"), QStringLiteral("ypos1"), 0), 36);
    EXPECT_EQ(ini.Bytes(), bytes);  // written back as it came

    // Replacing a value keeps the line's own end, so the lone CR stays after 5. A key that is
    // added goes behind the last one of its section and ends in CR LF.
    ini.WriteInteger(QStringLiteral("custom"), QStringLiteral("xmoltiply"), 5);
    ini.WriteInteger(QStringLiteral("mappa"), QStringLiteral("yposf1"), 62);
    EXPECT_EQ(ini.Bytes(),
              QByteArray("\xEF\xBB\xBF[custom]\rxmoltiply=5\rlev_dtara=4\r\n[mappa]\nypos1=36\ryposf1=62\r\n"));
}

TEST(IniFile, ALineEndInAWriteIsRefusedAndNothingIsWritten)
{
    TempDir dir;
    const QString path = CopyFixture(dir, QStringLiteral("mixed.ini"));
    // One value for each kind of line end. Written as it is, the first would add a [mysql] section
    // of its own to the file.
    const char* const values[] = {"F:\\\r\n[mysql]\r\nenabled=1", "a\nb", "a\rb"};
    for (const char* value : values) {
        IniFile ini(path);
        // A valid write comes before the refused one, and another follows it. Neither may reach
        // the disk, because a single refusal makes UpdateFile fail as a whole.
        ini.WriteString(QStringLiteral("custom"), QStringLiteral("autoupdate"), QStringLiteral("3"));
        const QByteArray before = ini.Bytes();
        ini.WriteString(QStringLiteral("custom"), QStringLiteral("corveniadir"), QString::fromLatin1(value));
        ini.WriteString(QStringLiteral("custom"), QStringLiteral("tracciabilitadir"), QStringLiteral("/srv/t"));
        // The refused key is still named after the later, valid write, so the caller can report it
        // when UpdateFile fails.
        EXPECT_EQ(ini.RefusedKey(), QStringLiteral("[custom] corveniadir"));
        EXPECT_FALSE(ini.UpdateFile());
        EXPECT_FALSE(ini.ErrorString().isEmpty());
        EXPECT_EQ(ReadAll(path), ReadAll(DataPath(QStringLiteral("mixed.ini"))));
        // Up to the refused key the bytes are those of the first write, so the refusal has neither
        // undone it nor moved anything.
        EXPECT_TRUE(ini.Bytes().startsWith(before.left(before.indexOf("corveniadir"))));
        EXPECT_FALSE(ini.Bytes().contains("[mysql]\r\nenabled=1"));
    }
    // Section and key names are held to the same rule as values.
    IniFile keys(path);
    keys.WriteString(QStringLiteral("custom\n[x]"), QStringLiteral("k"), QStringLiteral("v"));
    keys.WriteString(QStringLiteral("custom"), QStringLiteral("k\r\nj"), QStringLiteral("v"));
    EXPECT_EQ(keys.Bytes(), ReadAll(path));
    EXPECT_FALSE(keys.UpdateFile());
}

TEST(IniFile, MissingFileGivesDefaults)
{
    TempDir dir;
    // Constructing on a missing file is no error; lookups then behave as on an empty one.
    const IniFile ini(dir.File(QStringLiteral("none.ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("custom"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("custom"), QStringLiteral("x"), 42), 42);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("custom"), QStringLiteral("x"), false));
}

TEST(IniFile, UnchangedFileIsWrittenBackByteForByte)
{
    TempDir dir;
    const QString path = CopyFixture(dir, QStringLiteral("mixed.ini"));
    IniFile ini(path);
    // Saving without a write must not normalise anything, neither blanks nor comments nor line
    // ends.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(path), ReadAll(DataPath(QStringLiteral("mixed.ini"))));
}

TEST(IniFile, WritesReplaceInPlaceAndAppendTheRest)
{
    TempDir dir;
    const QString path = CopyFixture(dir, QStringLiteral("mixed.ini"));
    IniFile ini(path);
    // "CUSTOM" finds the existing [custom] section, and the first of the two xmoltiply lines is
    // the one replaced, which is also the one reading uses.
    ini.WriteInteger(QStringLiteral("CUSTOM"), QStringLiteral("xmoltiply"), 5);   // first of two keys
    ini.WriteInteger(QStringLiteral("custom"), QStringLiteral("autoupdate"), 3);  // new, after the last key
    ini.WriteString(QStringLiteral("encoder"), QStringLiteral("delay tara"), QStringLiteral("255"));
    ini.WriteInteger(QStringLiteral("mappa"), QStringLiteral("ypos2"), 553);  // empty value
    ini.WriteString(QStringLiteral("print"), QStringLiteral("font_set"), QStringLiteral("fsBold,fsItalic."));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(path), ReadAll(DataPath(QStringLiteral("mixed_saved.ini"))));

    // A new object reads from the disk, so this checks what was saved and not what the first
    // object held.
    const IniFile again(path);
    EXPECT_EQ(again.ReadInteger(QStringLiteral("custom"), QStringLiteral("xmoltiply"), 0), 5);
    EXPECT_EQ(again.ReadInteger(QStringLiteral("custom"), QStringLiteral("autoupdate"), 0), 3);
}

TEST(IniFile, ValueWithLeadingBlanksIsRewrittenTheSameEachTime)
{
    TempDir dir;
    ASSERT_TRUE(dir.Write(QStringLiteral("a.ini"), "[encoder]\r\ndelay tara = 12\r\n"));
    IniFile ini(dir.File(QStringLiteral("a.ini")));
    for (int i = 0; i < 3; ++i) {
        // What follows the '=' is replaced completely, its blanks included, while "delay tara " in
        // front of it stays. Keeping the old blank would make the line longer with each of the
        // three writes.
        ini.WriteString(QStringLiteral("encoder"), QStringLiteral("delay tara"), QStringLiteral("  5"));
        EXPECT_EQ(ini.Bytes(), QByteArray("[encoder]\r\ndelay tara =  5\r\n"));
    }
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("encoder"), QStringLiteral("delay tara"), 0), 5);
}

// WriteText adds quotes just where reading would change the value: blanks at the ends would be
// trimmed and a matching pair of quotes removed. Reading takes off one outer pair, so "A" with its
// own quotes is written with two on each side and comes back with one. A single quote at one end
// is no pair and needs nothing.
TEST(IniFile, WrittenTextReadsBackAsItWas)
{
    struct Case {
        const char* value;  // Windows-1252
        const char* line;   // the key line written
    } const cases[] = {
        {"UVA", "k=UVA"},  // nothing reading would change: as WriteString
        {"caff\xe8 ; x", "k=caff\xe8 ; x"},
        {"", "k="},
        {"\"", "k=\""},
        {"\"A", "k=\"A"},
        {"a\"b'", "k=a\"b'"},
        {"UVA\t\t\t", "k=\"UVA\t\t\t\""},  // blanks at the ends
        {" A", "k=\" A\""},
        {"A\xa0", "k=\"A\xa0\""},  // a no-break space trims like a blank
        {"A\v\f", "k=\"A\v\f\""},
        {"\"A\"", "k=\"\"A\"\""},  // quotes around the value
        {"''", "k=\"''\""},
        {"\"\"", "k=\"\"\"\""},
        {" \"A\" ", "k=\" \"A\" \""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(dir.Write(QStringLiteral("a.ini"), "[s]\r\nk=old\r\n"));
        const QString value = Ansi::Decode(QByteArray(c.value));
        IniFile ini(dir.File(QStringLiteral("a.ini")));
        ini.WriteText(QStringLiteral("s"), QStringLiteral("k"), value);
        ini.WriteText(QStringLiteral("s"), QStringLiteral("new"), value);  // a key added
        ASSERT_TRUE(ini.UpdateFile());
        // The same line serves for both keys: mid(1) drops the 'k' and leaves the '=' and the
        // value to follow "new".
        const QByteArray line(c.line);
        EXPECT_EQ(dir.Read(QStringLiteral("a.ini")), "[s]\r\n" + line + "\r\nnew" + line.mid(1) + "\r\n") << c.value;

        IniFile again(dir.File(QStringLiteral("a.ini")));
        EXPECT_EQ(again.ReadString(QStringLiteral("s"), QStringLiteral("k"), QString()), value) << c.value;
        EXPECT_EQ(again.ReadString(QStringLiteral("s"), QStringLiteral("new"), QString()), value) << c.value;
        // Writing back the value just read must give the same bytes, or the quotes would pile up
        // with each save.
        again.WriteText(QStringLiteral("s"), QStringLiteral("k"), value);
        EXPECT_EQ(again.Bytes(), dir.Read(QStringLiteral("a.ini"))) << c.value;
    }
}

TEST(IniFile, WritingAFileWithoutFinalLineEnd)
{
    TempDir dir;
    ASSERT_TRUE(dir.Write(QStringLiteral("a.ini"), "[s]\nk=1"));
    IniFile ini(dir.File(QStringLiteral("a.ini")));
    // The last line has no end, so one must be added before the new key; otherwise "j=2" would run
    // on behind "k=1".
    ini.WriteString(QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("2"));
    // An unknown section is appended at the end of the file with its key, and the accented letter
    // becomes the single byte E8.
    ini.WriteString(QStringLiteral("t"), QStringLiteral("k"), QStringLiteral("caff\u00e8"));
    EXPECT_EQ(ini.Bytes(), QByteArray("[s]\nk=1\r\nj=2\r\n[t]\r\nk=caff\xe8\r\n"));

    // Neither the file nor its folder exists yet; true is stored as 1.
    IniFile fresh(dir.File(QStringLiteral("sub/new.ini")));
    fresh.WriteBool(QStringLiteral("mysql"), QStringLiteral("enabled"), true);
    ASSERT_TRUE(fresh.UpdateFile());  // the folder is created
    EXPECT_EQ(dir.Read(QStringLiteral("sub/new.ini")), QByteArray("[mysql]\r\nenabled=1\r\n"));
}

TEST(IniFile, DeletesTheFirstMatchingKeyAndSection)
{
    TempDir dir;
    ASSERT_TRUE(
        dir.Write(QStringLiteral("a.ini"),
                  "[list]\r\nP1=1\r\np1=2\r\nP2=3\r\n[P1]\r\na=1\r\n; note\r\n[p1]\r\nb=2\r\n[end]\r\nz=9\r\n"));
    IniFile ini(dir.File(QStringLiteral("a.ini")));
    // Matching ignores case and outer blanks, and only the first match goes: "P1=1" is removed and
    // "p1=2" stays.
    ini.DeleteKey(QStringLiteral("LIST"), QStringLiteral(" p1"));
    // The section goes with its header, keys and the comment line, up to the next header. The
    // second [p1] stays and is the one found from then on, so b reads 2 and a is gone.
    ini.EraseSection(QStringLiteral(" p1 "));
    EXPECT_EQ(ini.Bytes(), QByteArray("[list]\r\np1=2\r\nP2=3\r\n[p1]\r\nb=2\r\n[end]\r\nz=9\r\n"));
    // Missing keys and sections change nothing.
    ini.DeleteKey(QStringLiteral("list"), QStringLiteral("P9"));
    // P2 exists in [list] but not in [none], so a key must not be deleted by its name alone.
    ini.DeleteKey(QStringLiteral("none"), QStringLiteral("P2"));
    ini.EraseSection(QStringLiteral("none"));
    EXPECT_EQ(ini.Bytes(), QByteArray("[list]\r\np1=2\r\nP2=3\r\n[p1]\r\nb=2\r\n[end]\r\nz=9\r\n"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("p1"), QStringLiteral("b"), 0), 2);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("p1"), QStringLiteral("a")));
}

TEST(IniFile, FailedWriteOnAFolder)
{
    TempDir dir;
    // A folder with the file's name makes the write fail; UpdateFile must return false with an
    // error text.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("folder.ini")));
    IniFile onFolder(dir.File(QStringLiteral("folder.ini")));
    onFolder.WriteString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_FALSE(onFolder.UpdateFile());
    EXPECT_FALSE(onFolder.ErrorString().isEmpty());
}

TEST(IniFile, ReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    // Root may write in spite of the permission bits, so the failure expected below would not
    // happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    const QString path = CopyFixture(dir, QStringLiteral("mixed.ini"));
    // The folder stays writable, so putting a new file in place of this one could succeed on Unix.
    // UpdateFile has to respect the file's own permission and leave its bytes alone.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    IniFile readOnly(path);
    readOnly.WriteString(QStringLiteral("custom"), QStringLiteral("xmoltiply"), QStringLiteral("1"));
    EXPECT_FALSE(readOnly.UpdateFile());
    EXPECT_EQ(ReadAll(path), ReadAll(DataPath(QStringLiteral("mixed.ini"))));
}

}  // namespace
