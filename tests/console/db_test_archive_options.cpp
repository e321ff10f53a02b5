// The archive options and the restore on the throwaway MariaDB: a database switch opens or closes
// the connection at once, so that the next end of lot stores its lot where the switch says, and a
// login the server refuses leaves the connection that was open.
#include "ArchiveDb.h"
#include "FormControl.h"
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"
#include "lots/ConfigBackup.h"
#include "lots/TNewBolla.h"
#include "lots/TOptionArchivio.h"
#include "platform/Dataset.h"
#include "platform/IniFile.h"
#include "platform/MySqlConnection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// qz8l.ini: every archive in the files, the test user's login.
QByteArray FileIni()
{
    return "[mysql]\r\nenabled=0\r\nenabledprg=0\r\nenabledprd=0\r\nuser=" + TestDb::User().toLatin1() +
           "\r\npassw=" + TestDb::Password().toLatin1() + "\r\n";
}

class ArchiveOptionsDb : public LotRoadFixture {
protected:
    void SetUp() override
    {
        LotRoadFixture::SetUp();
        ASSERT_TRUE(TestDb::Available());
        ASSERT_NO_FATAL_FAILURE(FreshArchiveTables());
    }
    void TearDown() override
    {
        ConfigBackup::SetChooser({});
        LotRoadFixture::TearDown();
    }
    void StartWith(const QByteArray& ini)
    {
        PrepareFolder(ini);
        Start();
        messages.Clear();
    }
    // The archive options of the item answered: the switch as given, the password when one is given.
    void Options(const char* item, bool on, const QString& password = QString())
    {
        SetModalHandler([this, on, password](QDialog&) {
            Control<QCheckBox>(*forms->OptionArchivio, "mysqlenable")->setChecked(on);
            if (!password.isNull())
                Control<QLineEdit>(*forms->OptionArchivio, "password")->setText(password);
            return int(QDialog::Accepted);
        });
        Trigger(item);
    }
    QString Key(const char* key) const
    {
        return IniFile(dir.File(QStringLiteral("qz8l.ini")))
            .ReadString(QStringLiteral("mysql"), QLatin1String(key), QStringLiteral("<none>"));
    }
    // The lot form's typed producer name, shown while the lots are not in the table.
    bool ProducerNameShown() const
    {
        return Control<QLineEdit>(*forms->NewBolla, "NomeProd")->isVisibleTo(forms->NewBolla.get());
    }
    // The grade 1 totals of the rows of bolle, read on the console's own session (it holds the lock).
    std::vector<long> StoredGradeOne()
    {
        std::vector<long> totals;
        QSqlQuery q(main->Archives().DatabaseBolle->Database());
        if (!q.exec(QStringLiteral("SELECT totcal1 FROM bolle ORDER BY num_bolla"))) {
            ADD_FAILURE() << S(q.lastError().text());
            return totals;
        }
        while (q.next())
            totals.push_back(long(q.value(0).toDouble()));
        return totals;
    }
};

TEST_F(ArchiveOptionsDb, TheLotsSwitchTakesEffectAtOnceForTheNextEndOfLot)
{
    StartWith(FileIni());
    ASSERT_FALSE(main->DatabaseOpen());
    Working(kProgram, {42});
    messages.Clear();
    Options("PropArchivio1", true);
    EXPECT_EQ(messages.Entries(), std::vector<RecordingMessages::Entry>{});
    ASSERT_TRUE(main->DatabaseOpen());
    EXPECT_TRUE(main->Settings().LotsInMySQL);
    EXPECT_EQ(S(Key("enabled")), "1");
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("opening Mysql connection.....")));
    EXPECT_FALSE(ProducerNameShown());

    EndOfLot();
    EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{});
    EXPECT_EQ(StoredGradeOne(), std::vector<long>{42});
    EXPECT_EQ(Count("v1"), 1u);
    EXPECT_EQ(dir.Read(QStringLiteral("bolle.dat")).size(), 0);

    // Unticked: the connection closes at once and the next lot goes to bolle.dat.
    Options("PropArchivio1", false);
    EXPECT_FALSE(main->DatabaseOpen());
    EXPECT_EQ(main->Archives().Tablebolle, nullptr);
    EXPECT_EQ(S(Key("enabled")), "0");
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("closing Mysql connection.....")));
    EXPECT_TRUE(ProducerNameShown());
    Working(kProgram, {7});
    messages.Clear();
    EndOfLot();
    EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{});
    const QByteArray file = dir.Read(QStringLiteral("bolle.dat"));
    ASSERT_EQ(file.size(), kShort);
    EXPECT_EQ(file.mid(83, 8).trimmed().toLong(), 7);
    // The table holds the first lot only, as read on a session of the test's own.
    auto own = TestDb::Connection();
    ASSERT_TRUE(own->Connect());
    QSqlQuery q(own->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM bolle")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(ArchiveOptionsDb, EachArchiveSwitchAloneOpensAndClosesTheConnection)
{
    struct Case {
        const char* item;
        const char* switchKey;
        bool TMainSettings::*inMySql;
    };
    const Case cases[] = {
        {"PropArchivio1", "enabled", &TMainSettings::LotsInMySQL},
        {"OpzioniArchivio2", "enabledprg", &TMainSettings::ProgramsInMySQL},
        {"opzioniArchivio1", "enabledprd", &TMainSettings::ProducersInMySQL},
    };
    StartWith(FileIni());
    ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO produttori (cod_prod, nome_prod) VALUES ('P7', 'ROSSI')"))),
              "");
    for (const Case& c : cases) {
        Options(c.item, true);
        EXPECT_TRUE(main->DatabaseOpen()) << c.item;
        EXPECT_TRUE(main->Settings().*c.inMySql) << c.item;
        EXPECT_EQ(S(Key(c.switchKey)), "1") << c.item;
        EXPECT_EQ(ProducerNameShown(), c.inMySql != &TMainSettings::LotsInMySQL) << c.item;
        if (c.inMySql == &TMainSettings::ProducersInMySQL) {
            EXPECT_EQ(TMainTestAccess::State(*main).Producers.ProducerCount, 1);
        }
        if (c.inMySql == &TMainSettings::ProgramsInMySQL) {
            // The list is the table's now: empty, with its one entry of start.
            EXPECT_EQ(TMainTestAccess::State(*main).Programs.ProgramCount, 1);
        }
        Options(c.item, false);
        EXPECT_FALSE(main->DatabaseOpen()) << c.item;
        EXPECT_FALSE(main->Settings().*c.inMySql) << c.item;
        EXPECT_EQ(S(Key(c.switchKey)), "0") << c.item;
        EXPECT_TRUE(ProducerNameShown()) << c.item;
    }
    // Back in the file, the program list is the file's again.
    EXPECT_EQ(TMainTestAccess::State(*main).Programs.ProgramNumbers.value(1), kProgram);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

TEST_F(ArchiveOptionsDb, StartUpOpensTheConnectionForAnyArchiveInTheDatabase)
{
    ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO produttori (cod_prod, nome_prod) VALUES ('P7', 'ROSSI')"))),
              "");
    StartWith(QByteArray(FileIni()).replace("enabledprd=0", "enabledprd=1"));
    EXPECT_FALSE(main->Settings().LotsInMySQL);
    EXPECT_TRUE(main->DatabaseOpen());
    EXPECT_EQ(TMainTestAccess::State(*main).Producers.ProducerCount, 1);
    // The lots are in bolle.dat: their producer's name is still typed.
    EXPECT_TRUE(ProducerNameShown());
    main->close();
    EXPECT_FALSE(main->Archives().DatabaseBolle->IsConnected());
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("closing Mysql connection.....")));
}

TEST_F(ArchiveOptionsDb, ARestoredConfigurationWithTheLotsInTheDatabaseOpensIt)
{
    StartWith(FileIni());
    TempDir medium;
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8l.ini"), QByteArray(FileIni()).replace("enabled=0", "enabled=1")));
    ConfigBackup::SetChooser(
        [&medium](ConfigBackup::Dialog) { return std::optional<QString>(medium.File("qz8l.ini")); });
    messages.AnswerNext(true);
    Trigger("RipristinadaCDROM1");
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Ripristino effettuato!")}));
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
    EXPECT_TRUE(main->Settings().LotsInMySQL);
    EXPECT_TRUE(main->DatabaseOpen());
    // The configuration it replaced is kept beside it.
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini.bak")), FileIni());
}

TEST_F(ArchiveOptionsDb, ALoginTheServerRefusesKeepsTheConnectionThatWasOpen)
{
    StartWith(QByteArray(FileIni()).replace("enabled=0", "enabled=1"));
    ASSERT_TRUE(main->DatabaseOpen());
    const QString password = main->Settings().MySqlPassword;
    Working(kProgram, {42});
    messages.Clear();
    messages.AnswerNext(false);  // Annulla at "Server MYSQL non pronto!"
    Options("PropArchivio1", true, QStringLiteral("sbagliata"));
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{
                  QStringLiteral("Collegamento al database MySQL non riuscito: gli archivi restano come erano.\n"
                                 "UserName e Password restano quelli di prima.")});
    EXPECT_TRUE(main->DatabaseOpen());
    EXPECT_TRUE(main->Settings().LotsInMySQL);
    EXPECT_EQ(main->Settings().MySqlPassword, password);
    // The configuration keeps the login that works.
    TMainTestAccess::LoadConfig(*main);
    EXPECT_EQ(main->Settings().MySqlPassword, password);

    messages.Clear();
    EndOfLot();
    EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{});
    EXPECT_EQ(StoredGradeOne(), std::vector<long>{42});
}

}  // namespace
