#include "ConfigFixture.h"
#include "FormControl.h"
#include "ProgramEditorControls.h"
#include "TMainTestAccess.h"

#include "console/TFrame1.h"
#include "platform/IniFile.h"
#include "setup/Tpasswd.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <functional>

namespace {

// The part before the suffix has 8 + 6 x 4 + 6 x 4 + 3 + 30 x 2 = 119 characters; with the three
// of the suffix that makes the 122 checked below.
const QString kDefaultMachineString = QStringLiteral("41510000") + QStringLiteral("2060").repeated(6) +
                                      QStringLiteral("1000").repeated(6) + QStringLiteral("110") +
                                      QStringLiteral("02").repeated(30);

class LoadConfig : public ConfigFixture {
protected:
    // The twelve program-parameter controls and the five of the main window that barcode_thr hides.
    int VisibleTraceControls() const
    {
        const QList<QWidget*> pp = {Control<QPushButton>(parProg, "Button3"),
                                    Control<QLineEdit>(parProg, "bardirectory"),
                                    Control<QLabel>(parProg, "Label2"),
                                    Control<QLineEdit>(parProg, "delay_update"),
                                    Control<QSpinBox>(parProg, "UpDown2"),
                                    Control<QLabel>(parProg, "Label3"),
                                    Control<QLineEdit>(parProg, "Tracciabilita_dir"),
                                    Control<QLabel>(parProg, "Label4"),
                                    Control<QPushButton>(parProg, "Button4"),
                                    Control<QLabel>(parProg, "Label5"),
                                    Control<QLineEdit>(parProg, "tracciabilita_dir_vk"),
                                    Control<QPushButton>(parProg, "Button5")};
        const QList<QWidget*> mw = {Control<QLabel>(main, "Blocco_tracc"),
                                    Control<QTreeWidget>(Control<TFrame1>(main, "Frame11"), "barcodeView"),
                                    Control<QTreeWidget>(Control<TFrame1>(main, "Frame11"), "BarcodeCView"),
                                    Control<QLabel>(Control<TFrame1>(main, "Frame11"), "Label56"),
                                    Control<QLabel>(Control<TFrame1>(main, "Frame11"), "Label57")};
        int visible = 0;
        for (QWidget* w : pp)
            visible += w->isVisibleTo(&parProg) ? 1 : 0;
        for (QWidget* w : mw)
            visible += w->isVisibleTo(&main) ? 1 : 0;
        return visible;
    }

    // The installation password the settings hold, checked as the password form checks it: with no
    // password configured nothing matches.
    bool InstallPasswordMatches(const QString& entry) const
    {
        const std::optional<QString>& stored = main.Settings().InstallPassword;
        return stored && Tpasswd::PasswordMatches(entry, *stored);
    }
};

TEST_F(LoadConfig, WithoutAnyFileEveryKeyTakesItsDefault)
{
    EXPECT_EQ(VisibleTraceControls(), 16);  // the barcode warning starts hidden
    TMainTestAccess::LoadConfig(main);
    EXPECT_TRUE(main.Settings().ShowHourlyProduction);
    EXPECT_EQ(VisibleTraceControls(), 0);
    EXPECT_FALSE(main.Settings().LotsInMySQL);
    EXPECT_FALSE(main.Settings().ProducersInMySQL);
    EXPECT_FALSE(main.Settings().ProgramsInMySQL);
    EXPECT_EQ(main.Settings().ProgramParams.PrintFont.family(), QStringLiteral("Arial"));
    EXPECT_EQ(main.Settings().ProgramParams.PrintFont.pointSize(), 8);
    EXPECT_TRUE(main.Settings().ProgramParams.PrintFont.bold());
    EXPECT_FALSE(main.Settings().ProgramParams.PrintFont.italic());
    EXPECT_EQ(main.Settings().MagnetDuration, 50);
    EXPECT_FALSE(main.Settings().TarePerCup);
    EXPECT_EQ(Control<QComboBox>(installazione, "tiptara")->currentIndex(), 0);
    EXPECT_EQ(TMainTestAccess::State(main).Machine.MachineConfigString, kDefaultMachineString + QStringLiteral("L50"));

    EXPECT_EQ(main.Settings().ProgramParams.BarcodeDir, QStringLiteral("F:\\"));
    EXPECT_EQ(TMainTestAccess::State(main).TraceabilityDir, QStringLiteral("F:\\"));
    EXPECT_EQ(TMainTestAccess::State(main).SecondTraceabilityDir, QStringLiteral("F:\\"));
    EXPECT_EQ(main.Settings().EncoderDirection, 0);
    EXPECT_FALSE(main.Settings().MagnetThreeStep);
    EXPECT_EQ(main.Settings().TareIncStep, 1);
    EXPECT_FALSE(main.ServerActive());
    EXPECT_EQ(main.Settings().WeightMultiplier, 0);
    EXPECT_EQ(newBolla.WeightMultiplier(), 1);
    EXPECT_EQ(main.Settings().MySqlHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(main.Settings().MySqlUser, QStringLiteral("root"));
    EXPECT_EQ(main.Settings().MySqlPassword, QString());
    EXPECT_EQ(main.Settings().LotTableName, QStringLiteral("bolle"));
    EXPECT_EQ(main.Settings().ProgramTableName, QStringLiteral("programmi"));
    EXPECT_EQ(main.Settings().ProducerTableName, QStringLiteral("produttori"));
    for (int g = 1; g <= 15; ++g)
        EXPECT_FALSE(main.Settings().GradeCorrection[g]);

    // The plant map: exits 1 to 12 stacked, 13 to 24 empty, 800 pixels wide.
    EXPECT_EQ(newProgram.ExitRectangles().ypos[1], 36);
    EXPECT_EQ(newProgram.ExitRectangles().yposf[5], 171);
    EXPECT_EQ(newProgram.ExitRectangles().yposf[12], 552);
    EXPECT_EQ(newProgram.ExitRectangles().lpos[1], 12);
    EXPECT_EQ(newProgram.ExitRectangles().lpos[13], 99);
    EXPECT_EQ(newProgram.ExitRectangles().lpos[14], 0);
    EXPECT_EQ(newProgram.ExitRectangles().ypos[24], 553);
    EXPECT_EQ(newProgram.ExitRectangles().xposf[24], 800);
    EXPECT_EQ(calimgplani.ExitCorners()[12].Bottom, 552);
    EXPECT_EQ(Control<QLineEdit>(calimgplani, "xfin1")->text(), QStringLiteral("800"));
    EXPECT_EQ(Control<QLineEdit>(calimgplani, "yini13")->text(), QStringLiteral("553"));
    EXPECT_EQ(Control<QLineEdit>(calimgplani, "xini24")->text(), QStringLiteral("0"));
}

TEST_F(LoadConfig, InstallationPasswordHasNoBuiltInDefault)
{
    TMainTestAccess::LoadConfig(main);
    EXPECT_FALSE(main.Settings().InstallPassword.has_value());
    EXPECT_FALSE(InstallPasswordMatches(QString()));
    EXPECT_FALSE(InstallPasswordMatches(QStringLiteral("0")));

    qputenv("ORVANE_INSTALL_PASSWORD", "7");
    TMainTestAccess::LoadConfig(main);
    EXPECT_TRUE(InstallPasswordMatches(QStringLiteral("7")));
    EXPECT_FALSE(InstallPasswordMatches(QStringLiteral("8")));

    Load("[password]\ninstallazione=Q\n");  // the file's own wins over the deployment's
    EXPECT_TRUE(InstallPasswordMatches(QStringLiteral("Q")));
    EXPECT_FALSE(InstallPasswordMatches(QStringLiteral("7")));
}

TEST_F(LoadConfig, FallsBackToQz8IniInTheSystemFolder)
{
    IniFile system(IniFile::SystemFolder() + QStringLiteral("/qz8.ini"));
    system.WriteString(QStringLiteral("mysql"), QStringLiteral("user"), QStringLiteral("fromsystem"));
    ASSERT_TRUE(system.UpdateFile());
    EXPECT_TRUE(system.FileName().startsWith(home.Path()));
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().MySqlUser, QStringLiteral("fromsystem"));

    Load("[mysql]\nuser=local\n");  // qz8l.ini beside the program comes first
    EXPECT_EQ(main.Settings().MySqlUser, QStringLiteral("local"));
}

TEST_F(LoadConfig, MinimalFileWithWeightMultiplierAndIncrementalTare)
{
    Load("[custom]\nxmoltiply=10\nbarcode_thr=0\ntaratazza=Si\ntarainc=s\nlev_dtara=3\n"
         "[encoder]\ndurata magneti=5\n");
    EXPECT_EQ(main.Settings().WeightMultiplier, 10);
    EXPECT_EQ(TNewProgramTestAccess::WeightStep(newProgram), 10);
    EXPECT_EQ(newBolla.WeightMultiplier(), 10);
    EXPECT_EQ(calibrazioneLinee.WeightStep(), 10);
    EXPECT_EQ(testTazzeVuote.WeightStep(), 10);
    EXPECT_EQ(VisibleTraceControls(), 16);  // the barcode warning starts hidden
    EXPECT_TRUE(main.Settings().TarePerCup);
    EXPECT_TRUE(main.Settings().TareIncremental);
    EXPECT_EQ(Control<QComboBox>(installazione, "tiptara")->currentIndex(), 4);
    EXPECT_EQ(Control<QComboBox>(installazione, "tiptara")->currentText(), QStringLiteral("TARA INC.(3gr)"));
    EXPECT_TRUE(TMainTestAccess::State(main).Machine.MachineConfigString.endsWith(QStringLiteral("305")));
    EXPECT_EQ(TMainTestAccess::State(main).Machine.MachineConfigString.size(), 122);

    TMainTestAccess::LoadConfig(main);  // however often it is read
    for (int g = 1; g <= 15; ++g) {
        EXPECT_EQ(MinEdit(newProgram, g)->maxLength(), g <= 12 ? 5 : 4) << g;
        EXPECT_EQ(MaxEdit(newProgram, g)->maxLength(), g <= 12 ? 5 : 4) << g;
    }
    EXPECT_EQ(TMainTestAccess::State(main).Machine.MachineConfigString.size(), 122);  // one suffix only
}

TEST_F(LoadConfig, FullFile)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), Data("full.ini")));
    TMainTestAccess::LoadConfig(main);
    EXPECT_FALSE(main.Settings().ShowHourlyProduction);
    EXPECT_EQ(main.Settings().ProgramParams.BarcodeDir, QStringLiteral("D:\\barcode\\"));
    EXPECT_EQ(main.Settings().ProgramParams.TraceDir, QStringLiteral("E:\\trace"));
    EXPECT_EQ(main.Settings().ProgramParams.SecondTraceDir, QStringLiteral("E:\\vk"));
    EXPECT_EQ(TMainTestAccess::State(main).TraceabilityDir, QStringLiteral("E:\\trace"));
    EXPECT_EQ(TMainTestAccess::State(main).SecondTraceabilityDir, QStringLiteral("E:\\vk"));
    EXPECT_TRUE(InstallPasswordMatches(QStringLiteral("Z")));
    EXPECT_EQ(main.Settings().AboutNotice, QStringLiteral("Copyright Rossi & C."));
    EXPECT_EQ(main.Settings().EncoderDirection, 1);
    EXPECT_EQ(main.Settings().TareDelay, 12);
    EXPECT_EQ(main.Settings().FcDistance, 345);
    EXPECT_EQ(main.Settings().PointGest, 33);
    EXPECT_TRUE(main.Settings().MagnetThreeStep);
    EXPECT_EQ(main.Settings().MagnetDuration, 60);
    EXPECT_TRUE(main.ServerActive());
    EXPECT_EQ(main.Settings().WeightMultiplier, 2);
    EXPECT_EQ(main.Settings().TareIncStep, 4);
    EXPECT_EQ(Control<QComboBox>(installazione, "tiptara")->currentIndex(), 5);
    EXPECT_EQ(main.Settings().ProgramParams.PrintFont.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(main.Settings().ProgramParams.PrintFont.pointSize(), 10);
    EXPECT_TRUE(main.Settings().ProgramParams.PrintFont.bold());
    EXPECT_TRUE(main.Settings().ProgramParams.PrintFont.italic());
    EXPECT_EQ(VisibleTraceControls(), 16);  // the barcode warning starts hidden
    EXPECT_EQ(main.Settings().ProgramParams.AutoRefreshMinutes, 5);
    EXPECT_EQ(main.Settings().ProgramParams.AutoUpdateMinutes, 7);
    EXPECT_EQ(main.Settings().BarcodeReaderAddress, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(newProgram.ExitRectangles().ypos[1], 10);
    EXPECT_EQ(newProgram.ExitRectangles().yposf[1], 20);
    EXPECT_EQ(newProgram.ExitRectangles().xpos[1], 30);
    EXPECT_EQ(newProgram.ExitRectangles().xposf[1], 40);
    EXPECT_EQ(newProgram.ExitRectangles().lpos[1], 5);
    EXPECT_EQ(newProgram.ExitRectangles().lpos[24], 6);
    EXPECT_EQ(newProgram.ExitRectangles().ypos[2], 63);  // missing: default
    const TExitCorners& c24 = calimgplani.ExitCorners()[24];
    EXPECT_EQ(QList<int>({c24.Left, c24.Top, c24.Right, c24.Bottom}), QList<int>({300, 100, 400, 200}));
    EXPECT_EQ(Control<QLineEdit>(calimgplani, "yfin24")->text(), QStringLiteral("200"));
    EXPECT_TRUE(main.Settings().LotsInMySQL);
    EXPECT_FALSE(main.Settings().ProducersInMySQL);
    EXPECT_TRUE(main.Settings().ProgramsInMySQL);
    EXPECT_EQ(main.Settings().MySqlHost, QStringLiteral("db.local"));
    EXPECT_EQ(main.Settings().MySqlUser, QStringLiteral("operatore"));
    EXPECT_EQ(main.Settings().MySqlPassword, QStringLiteral("segreto"));  // typed in clear by hand
    EXPECT_EQ(main.Settings().LotTableName, QStringLiteral("bolle2"));
    EXPECT_EQ(main.Settings().ProgramTableName, QStringLiteral("programmi2"));
    EXPECT_EQ(main.Settings().ProducerTableName, QStringLiteral("produttori2"));
    for (int g = 1; g <= 15; ++g)
        EXPECT_EQ(main.Settings().GradeCorrection[g], g == 3 || g == 15) << g;  // cal5=yes is no
    EXPECT_TRUE(TMainTestAccess::State(main).Machine.MachineConfigString.endsWith(QStringLiteral("460")));
    EXPECT_EQ(messages.Entries().size(), 0u);
}

TEST_F(LoadConfig, ValueRules)
{
    // One row for each rule, with the ini text, a test on the main window and a name for the
    // failure message. The rows show that Si counts as no for prod-oraria although taratazza
    // accepts it above, that lev_dtara outside 1 to 6 falls back to 1, that delay tara takes the
    // leading digits (12abc is 12, abc is 0), and that the mysql switches want a number other than
    // 0, so yes is off and 2 is on.
    struct Case {
        const char* ini;
        std::function<bool(const TMain&)> holds;
        const char* what;
    } const cases[] = {
        {"[custom]\nprod-oraria=Si\n", [](const TMain& m) { return !m.Settings().ShowHourlyProduction; }, "Si is no"},
        {"[custom]\nprod-oraria=yes\n", [](const TMain& m) { return !m.Settings().ShowHourlyProduction; }, "yes is no"},
        {"[custom]\nprod-oraria=\n", [](const TMain& m) { return !m.Settings().ShowHourlyProduction; }, "empty is no"},
        {"[encoder]\nrotation direction=right\n", [](const TMain& m) { return m.Settings().EncoderDirection == 0; },
         "right"},
        {"[encoder]\n3 step=NO\n", [](const TMain& m) { return m.Settings().MagnetThreeStep; }, "3 step NO"},
        {"[encoder]\ndelay tara=12abc\n", [](const TMain& m) { return m.Settings().TareDelay == 12; }, "12abc"},
        {"[encoder]\ndelay tara=abc\n", [](const TMain& m) { return m.Settings().TareDelay == 0; }, "abc"},
        {"[encoder]\ndurata magneti=\n", [](const TMain& m) { return m.Settings().MagnetDuration == 0; },
         "empty duration"},
        {"[custom]\nlev_dtara=0\n", [](const TMain& m) { return m.Settings().TareIncStep == 1; }, "lev_dtara 0"},
        {"[custom]\nlev_dtara=7\n", [](const TMain& m) { return m.Settings().TareIncStep == 1; }, "lev_dtara 7"},
        {"[custom]\nlev_dtara=-2\n", [](const TMain& m) { return m.Settings().TareIncStep == 1; }, "lev_dtara -2"},
        {"[custom]\nlev_dtara=6\n", [](const TMain& m) { return m.Settings().TareIncStep == 6; }, "lev_dtara 6"},
        {"[custom]\nserver-on=s\n", [](const TMain& m) { return m.ServerActive(); }, "server-on s"},
        {"[custom]\ntaratazza=N\ntarainc=S\n",
         [](const TMain& m) { return !m.Settings().TarePerCup && m.Settings().TareIncremental; }, "tarainc alone"},
        {"[mysql]\nenabled=yes\nenabledprg=2\n",
         [](const TMain& m) { return !m.Settings().LotsInMySQL && m.Settings().ProgramsInMySQL; }, "INI booleans"},
    };
    for (const Case& c : cases) {
        // The rows share one main window, so each reading must also undo what the row before it
        // set: lev_dtara=6 is followed by rows without that key.
        Load(c.ini);
        EXPECT_TRUE(c.holds(main)) << c.what;
    }
}

TEST_F(LoadConfig, NumbersThatAreNotWholeTakeTheirDefaultAndAreLogged)
{
    Load("[custom]\nxmoltiply=abc\nlev_dtara=2.5\nautorefresh=5x\nautoupdate=x\n[print]\nfont_size=big\n"
         "[encoder]\ndurata magneti=7\n");
    EXPECT_EQ(main.Settings().WeightMultiplier, 0);
    EXPECT_EQ(main.Settings().TareIncStep, 1);
    EXPECT_EQ(main.Settings().ProgramParams.AutoRefreshMinutes, 0);
    EXPECT_EQ(main.Settings().ProgramParams.AutoUpdateMinutes, 0);
    EXPECT_EQ(main.Settings().ProgramParams.PrintFont.pointSize(), 8);
    EXPECT_EQ(main.Settings().MagnetDuration, 7);  // reading went on
    EXPECT_TRUE(TMainTestAccess::State(main).Machine.MachineConfigString.endsWith(QStringLiteral("L07")));
    const QByteArray log = dir.Read(QStringLiteral("qz8_6l.log"));
    for (const char* key : {"xmoltiply", "lev_dtara", "autorefresh", "autoupdate", "font_size"})
        EXPECT_TRUE(log.contains(key)) << key;
}

TEST_F(LoadConfig, WeightMultiplierCopies)
{
    for (const char* value : {"0", "-2"}) {
        Load(QByteArray("[custom]\nxmoltiply=") + value + "\n");
        EXPECT_EQ(newBolla.WeightMultiplier(), 1) << value;
        EXPECT_EQ(calibrazioneLinee.WeightStep(), QByteArray(value).toInt());
        EXPECT_EQ(testTazzeVuote.WeightStep(), QByteArray(value).toInt());
        EXPECT_EQ(MinEdit(newProgram, 1)->maxLength(), 4);
    }
    Load("[custom]\nxmoltiply=1\n");
    EXPECT_EQ(newBolla.WeightMultiplier(), 1);
    EXPECT_EQ(MaxEdit(newProgram, 12)->maxLength(), 4);
}

TEST_F(LoadConfig, FontStyleList)
{
    struct Case {
        const char* fontSet;
        bool bold;
        bool italic;
    } const cases[] = {
        {"fsBold,fsItalic.", true, true},
        {",fsItalic.", false, true},
        {".", false, false},
        {"fsBold,fsUnderline.", true, false},
        {"fsBold.", true, false},
        {"", false, false},
        {"fsBold,fsUnderline,fsItalic.", true, false},
    };
    for (const Case& c : cases) {
        Load(QByteArray("[print]\nfont_set=") + c.fontSet + "\n");
        EXPECT_EQ(main.Settings().ProgramParams.PrintFont.bold(), c.bold) << c.fontSet;
        EXPECT_EQ(main.Settings().ProgramParams.PrintFont.italic(), c.italic) << c.fontSet;
        EXPECT_FALSE(main.Settings().ProgramParams.PrintFont.underline()) << c.fontSet;
        EXPECT_FALSE(main.Settings().ProgramParams.PrintFont.strikeOut()) << c.fontSet;
    }
}

TEST_F(LoadConfig, HiddenControlsStayHiddenAndCorrectFlagsFollowTheFile)
{
    Load("[custom]\nbarcode_thr=1\n[correct]\ncal3=1\n");
    EXPECT_EQ(VisibleTraceControls(), 0);
    EXPECT_TRUE(main.Settings().GradeCorrection[3]);
    Load("[custom]\nbarcode_thr=0\n[correct]\ncal3=yes\n");
    EXPECT_EQ(VisibleTraceControls(), 0);
    EXPECT_FALSE(main.Settings().GradeCorrection[3]);
}

TEST_F(LoadConfig, OldBoardReadsTheFourLineLayoutWithoutSuffix)
{
    EditSettings(main, [&](TMainSettings& s) { s.OldBoardMode = true; });
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(TMainTestAccess::State(main).Machine.MachineConfigString.size(), 75);
    ASSERT_TRUE(TMainTestAccess::SaveMachineConfig(main));  // stored in the layout it is read in
    EXPECT_EQ(TMainTestAccess::State(main).Machine.MachineConfigString.size(), 75);
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cfg")).size(), 151);

    EditSettings(main, [&](TMainSettings& s) { s.OldBoardMode = false; });
    ASSERT_TRUE(TMainTestAccess::SaveMachineConfig(main));
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cfg")).size(), 167);
    EXPECT_EQ(TMainTestAccess::State(main).Machine.MachineConfigString.size(), 122);
}

}  // namespace
