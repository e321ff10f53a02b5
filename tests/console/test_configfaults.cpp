// The operator configuration against files and values that the reader and the writer must not
// take at face value: numbers that are not whole, a byte-order mark, lone CRs, line ends in values,
// a key file that cannot be used.
#include "ConfigFixture.h"
#include "TMainTestAccess.h"

#include "platform/IniFile.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Puts damaged or odd ini text and key files in front of main.LoadConfig and main.SaveConfig, then
// checks the settings, the form fields, the stored text and the message boxes. The two password
// tests are sequences in one folder: a password is sealed, the key file is spoiled, and the later
// loads and saves depend on what the earlier steps left on disk. The recorded messages are cleared
// before a step whose boxes are checked, so that older ones do not count.
class ConfigFaults : public ConfigFixture {
protected:
    QString KeyFile() const { return dir.File(QStringLiteral("qz8l.key")); }
    QString Value(const char* section, const char* key) const
    {
        return IniFile(IniPath()).ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    }
};

TEST_F(ConfigFaults, IntegerAndBooleanKeysTakeTheirDefaultForWhatIsNotAWholeNumber)
{
    Load("[mappa]\nypos1=abc\nyposf1=12abc\nxpos1= 7\nxposf1=+640\nlpos1=-3x\nypos2=-4\n"
         "[mysql]\nenabled=1abc\nenabledprd=yes\nenabledprg= 2\n"
         "[correct]\ncal1=1x\ncal2=abc\ncal3=-1\n"
         "[encoder]\ndelay tara=12abc\ndistanza fc=abc\n");
    EXPECT_EQ(newProgram.ExitRectangles().ypos[1], 36);
    EXPECT_EQ(newProgram.ExitRectangles().yposf[1], 62);
    EXPECT_EQ(newProgram.ExitRectangles().xpos[1], 7);
    EXPECT_EQ(newProgram.ExitRectangles().xposf[1], 640);
    EXPECT_EQ(newProgram.ExitRectangles().lpos[1], 12);
    EXPECT_EQ(newProgram.ExitRectangles().ypos[2], -4);
    EXPECT_EQ(calimgplani.ExitCorners()[1].Top, 36);
    EXPECT_EQ(calimgplani.ExitCorners()[1].Right, 640);
    EXPECT_FALSE(main.Settings().LotsInMySQL);
    EXPECT_FALSE(main.Settings().ProducersInMySQL);
    EXPECT_TRUE(main.Settings().ProgramsInMySQL);
    EXPECT_FALSE(main.Settings().GradeCorrection[1]);
    EXPECT_FALSE(main.Settings().GradeCorrection[2]);
    EXPECT_TRUE(main.Settings().GradeCorrection[3]);
    // The leading-number keys keep their own rule.
    EXPECT_EQ(main.Settings().TareDelay, 12);
    EXPECT_EQ(main.Settings().FcDistance, 0);
}

TEST_F(ConfigFaults, AByteOrderMarkAndLoneCarriageReturnsAreRead)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"),
                          "\xEF\xBB\xBF[custom]\rxmoltiply=10\rprod-oraria=no\r[encoder]\rdurata magneti=7\r"
                          "[mappa]\rypos1=40\r"));
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().WeightMultiplier, 10);
    EXPECT_FALSE(main.Settings().ShowHourlyProduction);
    EXPECT_EQ(main.Settings().MagnetDuration, 7);
    EXPECT_EQ(newProgram.ExitRectangles().ypos[1], 40);
    EXPECT_TRUE(messages.Entries().empty());
    EXPECT_TRUE(dir.Read(QStringLiteral("qz8_6l.log")).isEmpty());  // no key was taken for a non-number
}

TEST_F(ConfigFaults, AValueWithALineEndIsRefusedAndNothingIsWritten)
{
    Load("[custom]\ncorveniadir=/srv/barcode\n[mysql]\nenabled=0\n");
    const QByteArray before = Ini();
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* key;
    } const cases[] = {
        {"barcode folder",
         [&] {
             EditSettings(main, [](TMainSettings& s) {
                 s.ProgramParams.BarcodeDir = QStringLiteral("/srv/x\r\n[mysql]\r\nenabled=1");
             });
         },
         "[custom] corveniadir"},
        {"user",
         [&] { EditSettings(main, [](TMainSettings& s) { s.MySqlUser = QStringLiteral("root\nhost=db.example"); }); },
         "[mysql] user"},
        {"table", [&] { EditSettings(main, [](TMainSettings& s) { s.LotTableName = QStringLiteral("bolle\r"); }); },
         "[mysql] bolletable"},
    };
    for (const Case& c : cases) {
        TMainTestAccess::LoadConfig(main);
        c.set();
        messages.Clear();
        EXPECT_FALSE(TMainTestAccess::SaveConfig(main)) << c.what;
        EXPECT_EQ(messages.Texts(MessageKind::Error),
                  std::vector<QString>{
                      QStringLiteral("Configurazione non salvata: il valore di %1 contiene un ritorno a capo")
                          .arg(QLatin1String(c.key))})
            << c.what;
        EXPECT_EQ(Ini(), before) << c.what;
    }
    TMainTestAccess::LoadConfig(main);
    EXPECT_FALSE(main.Settings().LotsInMySQL);
}

TEST_F(ConfigFaults, ADamagedKeyFileIsNamedAndTheConfigurationStillSaves)
{
    Load("[custom]\n");
    EditSettings(main, [&](TMainSettings& s) { s.MySqlPassword = QStringLiteral("segreto"); });
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    const QString sealed = Value("mysql", "passw");
    ASSERT_TRUE(sealed.startsWith(QStringLiteral("{sb1}")));

    // The key made readable by others: not used, and named.
    ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0644), 0);
    messages.Clear();
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().MySqlPassword, QString());
    const QString problem =
        QStringLiteral("il file chiave %1 è accessibile ad altri utenti (permessi diversi da 0600)").arg(KeyFile());
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Password MySQL non leggibile: %1.\nReinserire la password nelle "
                                                  "opzioni archivio.")
                                       .arg(problem)});
    EXPECT_TRUE(dir.Read(QStringLiteral("qz8_6l.log")).contains("password MySQL non leggibile: il file chiave "));

    // The password typed again: every other key is saved, the password's old text stays, the box says why.
    EditSettings(main, [&](TMainSettings& s) {
        s.MySqlPassword = QStringLiteral("segreto");
        s.MySqlUser = QStringLiteral("operatore");
    });
    messages.Clear();
    EXPECT_TRUE(TMainTestAccess::SaveConfig(main));
    EXPECT_EQ(Value("mysql", "user"), QStringLiteral("operatore"));
    EXPECT_EQ(Value("mysql", "passw"), sealed);
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Password MySQL non salvata: %1.\nLe altre impostazioni sono state "
                                                  "salvate.")
                                       .arg(problem)});
    EXPECT_FALSE(Ini().contains("segreto"));

    // Once the key file is put right, the old text opens again.
    ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0600), 0);
    messages.Clear();
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().MySqlPassword, QStringLiteral("segreto"));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(ConfigFaults, AKeyFileThatIsGoneOrWrongIsNamedAndANewPasswordIsSealedAfresh)
{
    Load("[custom]\n");
    EditSettings(main, [&](TMainSettings& s) { s.MySqlPassword = QStringLiteral("segreto"); });
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    const QByteArray firstKey = dir.Read(QStringLiteral("qz8l.key"));

    ASSERT_TRUE(QFile::remove(KeyFile()));
    messages.Clear();
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().MySqlPassword, QString());
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    EXPECT_TRUE(
        messages.Texts(MessageKind::Error)[0].contains(QStringLiteral("il file chiave %1 non esiste").arg(KeyFile())));

    // Saving with the password left empty works; typed again, it is sealed under a new key.
    messages.Clear();
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    EXPECT_EQ(Value("mysql", "passw"), QString());
    EditSettings(main, [&](TMainSettings& s) { s.MySqlPassword = QStringLiteral("nuova"); });
    ASSERT_TRUE(TMainTestAccess::SaveConfig(main));
    EXPECT_TRUE(messages.Entries().empty());
    EXPECT_NE(dir.Read(QStringLiteral("qz8l.key")), firstKey);
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().MySqlPassword, QStringLiteral("nuova"));

    // A key file from another installation: the text does not open with it.
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.key"), firstKey));
    ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0600), 0);
    messages.Clear();
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().MySqlPassword, QString());
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    EXPECT_TRUE(messages.Texts(MessageKind::Error)[0].contains(
        QStringLiteral("la password non si apre con il file chiave %1").arg(KeyFile())));
}

}  // namespace
