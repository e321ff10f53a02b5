/*
 * Saves the console's settings to the ini file and checks the result in two ways: as text on disk,
 * and as the values that a later load brings back. Most tests load a configuration, change
 * settings in memory through EditSettings, save, and then read the file or load it again. Loading
 * also fills form controls and exit rectangles, so some results are read from the forms. The raw
 * text matters as much as the values, because a save must keep the padding of its own keys and
 * leave foreign keys untouched. The loops save again and again to the same file, so each case
 * starts from what the one before it wrote.
 */
#include "ConfigFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"

#include "platform/IniFile.h"

#include <QRegularExpression>
#include <sys/stat.h>

namespace {

class SaveConfig : public ConfigFixture {
protected:
    QString Value(const char* section, const char* key) const
    {
        return IniFile(IniPath()).ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    }
    // The raw text after '=' of the first line starting with the key, blanks kept.
    QByteArray Raw(const char* key) const
    {
        // Splitting at the line feed leaves the carriage return at the end of each line, and
        // chopped(1) takes it off. The '=' in the comparison keeps a key from matching a longer
        // one that begins alike. Sections are not looked at: the first match in the file counts.
        for (const QByteArray& line : Ini().split('\n'))
            if (line.startsWith(QByteArray(key) + '='))
                return line.mid(qsizetype(qstrlen(key)) + 1).chopped(1);
        return "<none>";
    }
};

TEST_F(SaveConfig, FullFileKeepsEveryOtherByte)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), Data("full.ini")));
    TMainTestAccess::LoadConfig(main);
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    QByteArray saved = Ini();
    // The sealed password is masked before the comparison with the expected file. The pattern asks
    // for the {sb1} mark, at least one base64 character and the line end, so a plain or empty
    // password would not match.
    const QRegularExpression sealed(QStringLiteral("passw=\\{sb1\\}[A-Za-z0-9+/=]+\r\n"));
    const QString text = QString::fromLatin1(saved);
    ASSERT_TRUE(sealed.match(text).hasMatch()) << saved.constData();
    saved = QString(text).replace(sealed, QStringLiteral("passw=<sealed>\r\n")).toLatin1();
    EXPECT_EQ(saved, Data("full_saved.ini"));
    EXPECT_FALSE(Ini().contains("segreto"));

    // The key lives beside the data, owner only, and the password reads back.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.File(QStringLiteral("qz8l.key"))).constData(), &st), 0);
    // The mask drops the file type bits of st_mode; 0600 leaves read and write to the owner and
    // nothing to others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Cleared in memory first, so that the password found after the load can have come from the
    // file alone.
    EditSettings(main, [&](TMainSettings& s) { s.MySqlPassword.clear(); });
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().MySqlPassword, QStringLiteral("segreto"));
    EXPECT_FALSE(dir.Read(QStringLiteral("qz8_6l.log")).contains("segreto"));
}

TEST_F(SaveConfig, LimitsOfTheEncoderKeys)
{
    Load("");
    struct Case {
        int tareDelay, fcDistance, pointGest, magnetDuration;
        const char *delay, *fc, *gest, *duration;
    } const cases[] = {
        {300, 1000, 120, 101, "255", "999", "94", "255"},
        {5, 999, 99, 100, "  5", "999", "99", "100"},
        {256, 12, 100, 0, "255", " 12", "94", "  0"},
        {255, 0, 7, 50, "255", "  0", " 7", " 50"},
    };
    for (const Case& c : cases) {
        EditSettings(main, [&](TMainSettings& s) {
            s.TareDelay = c.tareDelay;
            s.FcDistance = c.fcDistance;
            s.PointGest = c.pointGest;
            s.MagnetDuration = c.magnetDuration;
        });
        ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
        EXPECT_EQ(Raw("delay tara"), QByteArray(c.delay)) << c.tareDelay;
        EXPECT_EQ(Raw("distanza fc"), QByteArray(c.fc)) << c.fcDistance;
        EXPECT_EQ(Raw("point gest"), QByteArray(c.gest)) << c.pointGest;
        EXPECT_EQ(Raw("durata magneti"), QByteArray(c.duration)) << c.magnetDuration;
    }
    // The texts expected below, "255" and " 50", are those of the last case in the table; adding
    // or reordering cases changes them.
    EditSettings(main, [&](TMainSettings& s) {
        s.TareDelay = -1;  // a negative value leaves the key's text alone
        s.MagnetDuration = -4;
    });
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    EXPECT_EQ(Raw("delay tara"), QByteArray("255"));
    EXPECT_EQ(Raw("durata magneti"), QByteArray(" 50"));
}

// Incremental tare counts only together with tare per cup: with perCup off, the incremental flag
// is written as N and the step as 1, whatever the settings hold. With both on, step 4 is written
// as it is.
TEST_F(SaveConfig, TareKeys)
{
    Load("");
    struct Case {
        bool perCup, incremental;
        int step;
        const char *taratazza, *tarainc, *lev;
        int entry;
    } const cases[] = {
        {false, false, 3, "N", "N", "1", 0},
        {false, true, 3, "N", "N", "1", 0},
        {true, false, 3, "S", "N", "1", 1},
        {true, true, 4, "S", "S", "4", 5},
    };
    for (const Case& c : cases) {
        EditSettings(main, [&](TMainSettings& s) {
            s.TarePerCup = c.perCup;
            s.TareIncremental = c.incremental;
            s.TareIncStep = c.step;
        });
        ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
        EXPECT_EQ(Value("custom", "taratazza"), QLatin1String(c.taratazza));
        EXPECT_EQ(Value("custom", "tarainc"), QLatin1String(c.tarainc));
        EXPECT_EQ(Value("custom", "lev_dtara"), QLatin1String(c.lev));
        // The load turns the three keys back into one entry of the list: 0 without tare per cup, 1
        // for the plain one, and 5 for the incremental one with step 4.
        TMainTestAccess::LoadConfig(main);
        EXPECT_EQ(Control<QComboBox>(installazione, "tiptara")->currentIndex(), c.entry);
    }
}

TEST_F(SaveConfig, FontStyleListRoundTrip)
{
    Load("");
    struct Case {
        bool bold, italic, underline, strikeOut;
        // Each style after bold brings its own comma and a dot ends the list, so a list without
        // bold begins with a comma and one without styles is just the dot.
        const char* written;
        bool boldBack, italicBack;
    } const cases[] = {
        {false, false, false, false, ".", false, false},
        {true, true, false, false, "fsBold,fsItalic.", true, true},
        {true, false, true, false, "fsBold,fsUnderline.", true, false},
        {false, true, true, true, ",fsItalic,fsUnderline,fsStrikeout.", false, true},
    };
    for (const Case& c : cases) {
        EditSettings(main, [&](TMainSettings& s) {
            s.ProgramParams.PrintFont.setFamily(QStringLiteral("Courier New"));
            s.ProgramParams.PrintFont.setPointSize(11);
            s.ProgramParams.PrintFont.setBold(c.bold);
            s.ProgramParams.PrintFont.setItalic(c.italic);
            s.ProgramParams.PrintFont.setUnderline(c.underline);
            s.ProgramParams.PrintFont.setStrikeOut(c.strikeOut);
        });
        ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
        EXPECT_EQ(Value("print", "font_set"), QLatin1String(c.written));
        TMainTestAccess::LoadConfig(main);
        EXPECT_EQ(main.Settings().ProgramParams.PrintFont.family(), QStringLiteral("Courier New"));
        EXPECT_EQ(main.Settings().ProgramParams.PrintFont.pointSize(), 11);
        // Bold and italic come back from the list, also after a leading comma. Underline is
        // written but not taken over by the load, hence the fixed false below.
        EXPECT_EQ(main.Settings().ProgramParams.PrintFont.bold(), c.boldBack) << c.written;
        EXPECT_EQ(main.Settings().ProgramParams.PrintFont.italic(), c.italicBack) << c.written;
        EXPECT_FALSE(main.Settings().ProgramParams.PrintFont.underline());
    }
}

// Nearly every field gets a value of its own, so two keys exchanged in the save or the load would
// show up as a wrong value.
TEST_F(SaveConfig, ValuesComeBackToTheirOwnFields)
{
    Load("");
    EditSettings(main, [&](TMainSettings& s) {
        s.EncoderDirection = 1;
        s.MagnetThreeStep = true;
        s.ProducersInMySQL = true;  // each archive switch under its own key
        s.ProgramsInMySQL = false;
        s.LotsInMySQL = false;
        s.MySqlHost = QStringLiteral("10.1.1.1");
        s.MySqlUser = QStringLiteral("u");
        s.MySqlPassword = QString();
        s.LotTableName = QStringLiteral("l");
        s.ProgramTableName = QStringLiteral("p");
        s.ProducerTableName = QStringLiteral("r");
    });
    EditSettings(main, [](TMainSettings& s) {
        s.ProgramParams.BarcodeDir = QStringLiteral("C:\\bar");
        s.ProgramParams.TraceDir = QStringLiteral("C:\\tr");
        s.ProgramParams.SecondTraceDir = QStringLiteral("C:\\vk");
        s.ProgramParams.AutoRefreshMinutes = 59;
        s.ProgramParams.AutoUpdateMinutes = 3;
    });
    // The rectangles are taken as a copy, changed in two places and set back as a whole; changing
    // the copy alone would not reach the form.
    TExitRectangles exits = newProgram.ExitRectangles();
    exits.xpos[24] = 17;
    exits.lpos[7] = 70;
    newProgram.SetExitRectangles(exits);
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    EXPECT_EQ(Value("mysql", "passw"), QString());  // empty stays empty

    // A second TMain does the loading, so its settings cannot be leftovers of the first. It needs
    // the same forms and both folders before LoadConfig, which finds its files and controls
    // through them.
    TMain other;
    TMainTestAccess::Forms(other) = TMainTestAccess::Forms(main);
    TMainTestAccess::State(other).ProgramDir = TMainTestAccess::State(main).ProgramDir;  // the same program folder
    TMainTestAccess::State(other).DataDir = TMainTestAccess::State(main).DataDir;
    TMainTestAccess::LoadConfig(other);
    EXPECT_EQ(other.Settings().EncoderDirection, 1);
    EXPECT_TRUE(other.Settings().MagnetThreeStep);
    EXPECT_TRUE(other.Settings().ProducersInMySQL);
    EXPECT_FALSE(other.Settings().ProgramsInMySQL);
    EXPECT_FALSE(other.Settings().LotsInMySQL);
    EXPECT_EQ(other.Settings().MySqlHost, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(other.Settings().MySqlUser, QStringLiteral("u"));
    // The three names are one letter each, so a single comparison also shows a swap: "lpr" holds
    // just when each is in its own field.
    EXPECT_EQ(other.Settings().LotTableName + other.Settings().ProgramTableName + other.Settings().ProducerTableName,
              QStringLiteral("lpr"));
    // The folder saved from ProgramParams.TraceDir is checked in the console's state, under
    // another name than it was set.
    EXPECT_EQ(TMainTestAccess::State(other).TraceabilityDir, QStringLiteral("C:\\tr"));
    EXPECT_EQ(other.Settings().ProgramParams.BarcodeDir, QStringLiteral("C:\\bar"));
    EXPECT_EQ(other.Settings().ProgramParams.SecondTraceDir, QStringLiteral("C:\\vk"));
    EXPECT_EQ(other.Settings().ProgramParams.AutoRefreshMinutes, 59);
    EXPECT_EQ(other.Settings().ProgramParams.AutoUpdateMinutes, 3);
    EXPECT_EQ(calimgplani.ExitCorners()[24].Left, 17);
    EXPECT_EQ(newProgram.ExitRectangles().lpos[7], 70);
}

TEST_F(SaveConfig, NeverWritesTheKeysItDoesNotOwn)
{
    Load("[custom]\nprod-oraria=NO\ncopyrigth=c\nserver-on=si\nxmoltiply=3\nbarcode_thr=0\nip-tracc=h\n"
         "[password]\ninstallazione=P\n[correct]\ncal1=1\n");
    // These settings now differ from the file: the multiplier is 9 in memory and 3 on disk, and
    // grade 2 has a correction that the file lacks. The save must let the file's texts stand.
    EditSettings(main, [](TMainSettings& s) { s.GradeCorrection[2] = true; });
    EditSettings(main, [&](TMainSettings& s) {
        s.ShowHourlyProduction = true;
        s.WeightMultiplier = 9;
    });
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    EXPECT_TRUE(Ini().startsWith("[custom]\r\nprod-oraria=NO\r\ncopyrigth=c\r\nserver-on=si\r\nxmoltiply=3\r\n"
                                 "barcode_thr=0\r\nip-tracc=h\r\n"));
    // The opening bracket at the end belongs to the next section and proves that no key was added
    // after cal1.
    EXPECT_TRUE(Ini().contains("[password]\r\ninstallazione=P\r\n[correct]\r\ncal1=1\r\n["));
    EXPECT_EQ(Value("correct", "cal2"), QStringLiteral("<none>"));
}

TEST_F(SaveConfig, WithoutQz8lIniWritesQz8IniInTheSystemFolder)
{
    TMainTestAccess::LoadConfig(main);
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    EXPECT_FALSE(dir.Exists(QStringLiteral("qz8l.ini")));
    const IniFile system(IniFile::SystemFolder() + QStringLiteral("/qz8.ini"));
    // The system folder must lie below the test's own home folder, so that the save does not touch
    // the settings of the real user.
    EXPECT_TRUE(system.FileName().startsWith(home.Path()));
    EXPECT_EQ(system.ReadString(QStringLiteral("print"), QStringLiteral("font_name"), QString()),
              QStringLiteral("Arial"));
}

TEST_F(SaveConfig, UnwritableFileShowsTheErrorAndChangesNothing)
{
    // A directory with the name of the ini file cannot be opened for writing, whatever rights the
    // user running the test has.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("qz8l.ini")));
    TMainTestAccess::LoadConfig(main);
    EditSettings(main, [&](TMainSettings& s) { s.MySqlUser = QStringLiteral("changed"); });
    EXPECT_FALSE(TMainTestAccess::SaveConfig(main));
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Unable to write to ") + IniPath()});
    // A failed save does not roll back the settings: the change stays in memory.
    EXPECT_EQ(main.Settings().MySqlUser, QStringLiteral("changed"));
}

}  // namespace
