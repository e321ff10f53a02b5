// The archive menus with the lots in bolle.dat, through the whole console: the archive options, the
// emptying of the lots archive, the "Salva su Usb Pen" notices, and the backup and restore of the
// configuration files through a chosen folder.
#include "FormControl.h"
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"
#include "console/StateFiles.h"
#include "lots/ConfigBackup.h"
#include "lots/TOptionArchivio.h"
#include "platform/IniFile.h"
#include "platform/ModalForm.h"
#include "setup/TParProg.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// The error box expected when the lots, programs or producers switch is ticked and the database
// cannot be opened.
const QString kNotSwitched = QStringLiteral(
    "Collegamento al database MySQL non riuscito: gli archivi restano come erano.\n"
    "La scelta \"Usa MYSQL database\" non è stata salvata.");

// The values serve as markers: autorefresh=7 tells this configuration from a changed one after a
// restore, and the host and user must turn up in the options dialog.
const QByteArray kIni = "[custom]\r\nautorefresh=7\r\n[mysql]\r\nenabled=0\r\nenabledprd=0\r\nenabledprg=0\r\n"
                        "host=db.local\r\nuser=operatore\r\n";

// Each test starts with the three archives kept in files, a running console and no messages
// recorded.
class ArchiveMenus : public LotRoadFixture {
protected:
    void SetUp() override
    {
        LotRoadFixture::SetUp();
        // The folder gets its configuration before Start, so the console comes up with these
        // settings.
        PrepareFolder(kIni);
        Start();
        ASSERT_TRUE(TMainTestAccess::SaveMachineConfig(*main));
        ASSERT_FALSE(main->Settings().LotsInMySQL);
        // Drops the boxes shown during start-up; the tests compare whole message lists and would
        // otherwise find them there.
        messages.Clear();
    }
    void TearDown() override
    {
        // The chooser and the environment variable belong to the process, not to the fixture. A
        // chooser left in place would keep a pointer to this destroyed fixture, and the socket
        // path would reach the tests that run next.
        ConfigBackup::SetChooser({});
        qunsetenv("ORVANE_MYSQL_SOCKET");
        LotRoadFixture::TearDown();
    }
    // The MySQL server is not there.
    void NoServer() { qputenv("ORVANE_MYSQL_SOCKET", QFile::encodeName(dir.File(QStringLiteral("no-server.sock")))); }
    // The lots archive options answered with the switch as given, the rest as shown.
    void LotsSwitch(bool on)
    {
        // The handler runs later, when the menu item opens the dialog, so the switch is captured
        // by value. Its return value stands for the button pressed.
        SetModalHandler([this, on](QDialog&) {
            Control<QCheckBox>(*forms->OptionArchivio, "mysqlenable")->setChecked(on);
            return int(QDialog::Accepted);
        });
        Trigger("PropArchivio1");
    }
    QString Key(const char* key) const
    {
        return IniFile(dir.File(QStringLiteral("qz8l.ini")))
            .ReadString(QStringLiteral("mysql"), QLatin1String(key), QStringLiteral("<none>"));
    }
    // The file dialogs answered with a file of the folder; the dialogs asked for, in order.
    void Choose(const QString& file)
    {
        ConfigBackup::SetChooser([this, file](ConfigBackup::Dialog d) {
            dialogs.push_back(d);
            // A filled optional is a file chosen by the operator; an empty one is a cancelled
            // dialog.
            return std::optional<QString>(file);
        });
    }
    // Stores lots L1, L2 and so on as records 1 to count. Only the code differs between them; the
    // rest is the current lot as it stands.
    void WriteLots(int count)
    {
        for (int n = 1; n <= count; ++n) {
            TMainTestAccess::State(*main).Lot.LotCode = QStringLiteral("L%1").arg(n);
            ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), n));
        }
    }
    // Filled by the chooser that Choose installs. It grows over the whole test, so a test that
    // checks it twice clears it in between.
    std::vector<ConfigBackup::Dialog> dialogs;
};

TEST_F(ArchiveMenus, EachArchiveOptionsDialogSetsItsOwnSwitchAndTableName)
{
    struct Case {
        const char* item;
        const char* caption;
        const char* switchKey;
        const char* tableKey;
        const char* table;
        // A pointer to the setting's member, so that one loop can check a different switch for
        // each dialog.
        bool TMainSettings::*inMySql;
    };
    const Case cases[] = {
        {"PropArchivio1", "Opzioni Archivio Bolle", "enabled", "bolletable", "bolle", &TMainSettings::LotsInMySQL},
        {"OpzioniArchivio2", "Opzioni Archivio Programmi", "enabledprg", "progtable", "programmi",
         &TMainSettings::ProgramsInMySQL},
        {"opzioniArchivio1", "Opzioni Archivio Produttori", "enabledprd", "prodtable", "produttori",
         &TMainSettings::ProducersInMySQL},
    };
    // No server: a switch ticked cannot take effect and is not kept (the database tests tick it with
    // the server there); the rest of the options is saved.
    NoServer();
    // The three menu items open this same form, so the control pointers taken here hold for all
    // the passes.
    TOptionArchivio& form = *forms->OptionArchivio;
    auto* mysqlenable = Control<QCheckBox>(form, "mysqlenable");
    auto* hostname = Control<QLineEdit>(form, "hostname");
    auto* username = Control<QLineEdit>(form, "username");
    auto* password = Control<QLineEdit>(form, "password");
    auto* tablebolle = Control<QLineEdit>(form, "tablebolle");
    ASSERT_EQ(S(main->Settings().MySqlHost), "db.local");
    ASSERT_EQ(S(main->Settings().MySqlUser), "operatore");
    for (const Case& c : cases) {
        // Cancelled: nothing changes, the file is not written.
        const QByteArray before = dir.Read(QStringLiteral("qz8l.ini"));
        // A copy, taken before the dialog opens. In the first pass it holds "db.local" and
        // "operatore", in the later ones the "server" and "capo" accepted in the pass before.
        const TMainSettings now = main->Settings();
        SetModalHandler([&](QDialog& d) {
            EXPECT_EQ(&d, &form);
            EXPECT_EQ(S(d.windowTitle()), c.caption);
            // Unticked at each opening, although the pass before ticked it twice: neither the
            // cancelled nor the failed choice is carried over.
            EXPECT_FALSE(mysqlenable->isChecked());
            // The shared login as it stands (the first dialog shows the configuration's).
            EXPECT_EQ(hostname->text(), now.MySqlHost);
            EXPECT_EQ(username->text(), now.MySqlUser);
            EXPECT_EQ(password->text(), now.MySqlPassword);
            EXPECT_EQ(password->echoMode(), QLineEdit::Password);
            EXPECT_EQ(S(tablebolle->text()), c.table);
            // The fields are changed before the dialog is rejected, so the checks after it show
            // that the changes are thrown away.
            mysqlenable->setChecked(true);
            tablebolle->setText(QStringLiteral("altro"));
            return int(QDialog::Rejected);
        });
        Trigger(c.item);
        EXPECT_FALSE(main->Settings().*c.inMySql) << c.item;
        // Compared byte by byte: a file written again with a different layout would fail too.
        EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")), before) << c.item;

        SetModalHandler([&](QDialog&) {
            mysqlenable->setChecked(true);
            hostname->setText(QStringLiteral("server"));
            username->setText(QStringLiteral("capo"));
            password->setText(QStringLiteral("s3greta"));
            // A different name for each archive, such as "altro_bolle", so a name stored under
            // another archive's key shows up in the final checks.
            tablebolle->setText(QStringLiteral("altro_") + QLatin1String(c.table));
            return int(QDialog::Accepted);
        });
        Trigger(c.item);
        // The options were accepted, but with no server the switch stays off in memory and in the
        // file, while table name, host, user and password are taken over.
        EXPECT_FALSE(main->Settings().*c.inMySql) << c.item;
        EXPECT_EQ(S(Key(c.switchKey)), "0") << c.item;
        EXPECT_EQ(S(Key(c.tableKey)), std::string("altro_") + c.table);
        EXPECT_EQ(S(Key("host")), "server");
        EXPECT_EQ(S(Key("user")), "capo");
        // The console keeps the password readable in memory, as it needs it to log in; only the
        // file holds it sealed.
        EXPECT_EQ(S(main->Settings().MySqlPassword), "s3greta");
        // The password is stored sealed, never in clear, and the form does not keep it.
        EXPECT_FALSE(dir.Read(QStringLiteral("qz8l.ini")).contains("s3greta"));
        EXPECT_TRUE(password->text().isEmpty());
    }
    // Each dialog set only its own switch: the other table names are the ones each one wrote.
    EXPECT_EQ(S(Key("bolletable")), "altro_bolle");
    EXPECT_EQ(S(Key("prodtable")), "altro_produttori");
    // One error for each accepted dialog, three in all; the cancelled ones never try the
    // connection.
    EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>(3, kNotSwitched));
}

// Tries to move the lots to MySQL in two ways, by the options dialog and by restoring a
// configuration that has the switch on. After each failure a lot is run to its end to prove that
// it still lands in bolle.dat.
TEST_F(ArchiveMenus, ASwitchThatCannotOpenTheDatabaseLeavesTheLotsInTheFile)
{
    NoServer();
    StoreLots(1);
    const QString retry = QStringLiteral("Server MYSQL non pronto! premere OK per riprovare");
    struct Case {
        const char* way;
        QString told;
    };
    const Case cases[] = {
        {"options", kNotSwitched},
        {"restore", QStringLiteral("Collegamento al database MySQL non riuscito: gli archivi restano come erano.\n"
                                   "La configurazione ripristinata sarà usata dal prossimo avvio.")},
    };
    TempDir medium;
    // Turns on the lots switch alone: "enabled=0" does not match "enabledprd=0" or "enabledprg=0",
    // where other letters stand before the equals sign.
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8l.ini"), QByteArray(kIni).replace("enabled=0", "enabled=1")));
    Choose(medium.File("qz8l.ini"));
    // The records expected in bolle.dat: one from StoreLots, then one more for each pass.
    int lots = 1;
    for (const Case& c : cases) {
        // Gives each pass a value of its own, 43 and then 44, by which its record is recognised
        // below.
        Working(kProgram, {42 + lots});
        messages.Clear();
        messages.AnswerNext(true);   // qz8l.ini replaced (restore); OK: try again (options)
        messages.AnswerNext(true);   // OK: try again
        messages.AnswerNext(false);  // Annulla
        // Made a std::string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(c.way) == "options")
            LotsSwitch(true);
        else
            Trigger("RipristinadaCDROM1");
        int retries = 0;
        for (const QString& t : messages.Texts(MessageKind::Information))
            retries += t == retry;
        // At least one, not an exact number: the restore spends the first answer on replacing the
        // file, so the two ways show the retry box a different number of times.
        EXPECT_GE(retries, 1) << c.way;
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{c.told}) << c.way;
        EXPECT_FALSE(main->Settings().LotsInMySQL) << c.way;
        // No half-opened table may be left behind, or the next lot could be sent to it.
        EXPECT_EQ(main->Archives().Tablebolle, nullptr) << c.way;
        // The end of the lot stores it in bolle.dat, as before.
        messages.Clear();
        EndOfLot();
        ++lots;
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{}) << c.way;
        const QByteArray file = dir.Read(QStringLiteral("bolle.dat"));
        // Exactly one record was added, in the same length as before.
        ASSERT_EQ(file.size(), lots * kShort) << c.way;
        // Reads the eight characters at offset 83 of the newest record. After the first pass lots
        // is 2, so the second record must hold 41 + 2 = 43, the value given to Working.
        EXPECT_EQ(file.mid((lots - 1) * kShort + 83, 8).trimmed().toLong(), 41 + lots) << c.way;
        EXPECT_EQ(Count("v1"), 1u) << c.way;
    }
    // The options wrote the switch as it stays; the restored file keeps its own.
    EXPECT_EQ(S(Key("enabled")), "1");
}

// With a resumed lot running the switch is refused before any connection is tried: the refusal is
// the only box, with no retry question and no error, though the server is missing.
TEST_F(ArchiveMenus, TheLotsArchiveIsNotSwitchedWhileAResumedLotRuns)
{
    NoServer();
    TMainTestAccess::SetResumeLot(*main, true, 2);
    LotsSwitch(true);
    EXPECT_EQ(messages.Entries(),
              (std::vector<RecordingMessages::Entry>{
                  {MessageKind::Information,
                   QStringLiteral("Cambio archivio Bolle non possibile, Bolla precedente in corso.")}}));
    EXPECT_FALSE(main->Settings().LotsInMySQL);
    EXPECT_EQ(S(Key("enabled")), "0");
}

TEST_F(ArchiveMenus, EmptyingTheLotFileAsksFirstAndRemovesOnlyIt)
{
    const QString lots = dir.File(QStringLiteral("bolle.dat"));
    // With no file at all the archive counts as empty: the operator is told so and is not asked
    // anything.
    QFile::remove(lots);
    Trigger("AzzeramentoBolle1");
    EXPECT_EQ(messages.Entries(), (std::vector<RecordingMessages::Entry>{
                                      {MessageKind::Information, QStringLiteral("Archivio Bolle vuoto!")}}));

    WriteLots(3);
    // Kept to show at the end that emptying the lots leaves the programs as they were.
    const QByteArray programs = dir.Read(QStringLiteral("programmi.qz7"));
    // A resumed lot is running: refused without a question.
    TMainTestAccess::SetResumeLot(*main, true, 2);
    messages.Clear();
    // A yes is ready, so the file would be lost if the question were asked; the list below shows
    // that it is not.
    messages.AnswerNext(true);
    Trigger("AzzeramentoBolle1");
    EXPECT_EQ(messages.Entries(), (std::vector<RecordingMessages::Entry>{
                                      {MessageKind::Information,
                                       QStringLiteral("Cancellazione non possibile, Bolla precedente in corso.")}}));
    EXPECT_TRUE(QFile::exists(lots));
    // Ends the resumed lot, which would otherwise block the two attempts that follow.
    TMainTestAccess::SetResumeLot(*main, false, 0);

    messages.Clear();
    messages.AnswerNext(false);
    Trigger("AzzeramentoBolle1");
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
              (std::vector<QString>{QStringLiteral("Cancellare archivio Bolle? non sarà possibile recuperarlo.")}));
    EXPECT_EQ(messages.Count(MessageKind::Information), 0);
    // After a no the file still has its three whole records. The record size is asked of the
    // archive, since it depends on the state.
    EXPECT_EQ(QFileInfo(lots).size(), qint64(3) * LotArchive(TMainTestAccess::State(*main)).RecordSize());

    messages.Clear();
    messages.AnswerNext(true);
    Trigger("AzzeramentoBolle1");
    EXPECT_FALSE(QFile::exists(lots));
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Archivio Bolle cancellato!")}));
    EXPECT_EQ(dir.Read(QStringLiteral("programmi.qz7")), programs);
    EXPECT_TRUE(dir.Exists(QStringLiteral("qz8l.ini")));
}

TEST_F(ArchiveMenus, TheArchivesNotInTheDatabaseAnswerAsTheyShould)
{
    struct Case {
        const char* item;
        // The information boxes expected; an empty list means that the item shows none.
        std::vector<QString> told;
    };
    const QString noProducers = QStringLiteral("database produttori non presente!");
    const Case cases[] = {
        {"SalvaarchiviosuFD1", {}},           {"SalvasuUsbPen1", {noProducers}}, {"SalvasuUsbPen2", {}},
        {"AzzeramentoBolle2", {noProducers}}, {"AzzeramentoBolle3", {}},
    };
    for (const Case& c : cases) {
        messages.Clear();
        // A yes is ready for each item, yet no confirmation may appear: with the archives in files
        // none of these items has anything to ask.
        messages.AnswerNext(true);
        Trigger(c.item);
        EXPECT_EQ(messages.Texts(MessageKind::Information), c.told) << c.item;
        EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0) << c.item;
        EXPECT_EQ(messages.Count(MessageKind::Error), 0) << c.item;
    }
    // Sets the switches in memory only. No connection is opened, which is enough here because the
    // answers depend on the settings.
    EditSettings(*main, [](TMainSettings& s) { s.LotsInMySQL = s.ProducersInMySQL = s.ProgramsInMySQL = true; });
    const std::pair<const char*, const char*> inDatabase[] = {
        {"SalvaarchiviosuFD1", "database bolle su server MySQL, usare Administrator!"},
        {"SalvasuUsbPen1", "database produttori su server MySQL, usare Administrator!"},
        {"SalvasuUsbPen2", "database programmi su server MySQL, usare Administrator!"},
    };
    for (const auto& [item, text] : inDatabase) {
        messages.Clear();
        Trigger(item);
        EXPECT_EQ(messages.Texts(MessageKind::Information), (std::vector<QString>{QString::fromUtf8(text)})) << item;
    }
}

TEST_F(ArchiveMenus, BackupAndRestoreThroughTheChosenFolder)
{
    // A second temporary folder plays the part of the pen or disk.
    TempDir medium;
    const QByteArray ini = dir.Read(QStringLiteral("qz8l.ini"));
    const QByteArray cfg = dir.Read(QStringLiteral("c31.cfg"));
    // An empty file here would let the comparison with the copy pass even if nothing had been
    // copied.
    ASSERT_FALSE(cfg.isEmpty());
    // The chosen file names the folder only: it is neither read nor written.
    Choose(medium.File("scelto.qz8"));
    Trigger("Salvasu1");
    EXPECT_EQ(dialogs, (std::vector<ConfigBackup::Dialog>{ConfigBackup::Dialog::Save}));
    EXPECT_FALSE(medium.Exists(QStringLiteral("scelto.qz8")));
    EXPECT_EQ(medium.Read(QStringLiteral("qz8l.ini")), ini);
    EXPECT_EQ(medium.Read(QStringLiteral("c31.cfg")), cfg);
    EXPECT_EQ(medium.Read(QStringLiteral("programmi.qz7")), dir.Read(QStringLiteral("programmi.qz7")));
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Salvataggio effettuato!")}));

    // The settings change; the restore brings the saved ones back and reads them again.
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[custom]\r\nautorefresh=3\r\n"));
    // Reads the changed file, so the console works with 3 and a later 7 can only come from the
    // restored file.
    TMainTestAccess::LoadConfig(*main);
    ASSERT_EQ(main->Settings().ProgramParams.AutoRefreshMinutes, 3);
    messages.Clear();
    dialogs.clear();
    // Three yes answers, as many as the files compared above, so no question about replacing a
    // file goes unanswered.
    for (int i = 0; i < 3; ++i)
        messages.AnswerNext(true);
    Trigger("RipristinadaCDROM1");
    EXPECT_EQ(dialogs, (std::vector<ConfigBackup::Dialog>{ConfigBackup::Dialog::Open}));
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")), ini);
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Ripristino effettuato!")}));
    // The file was not just copied back but also read again: 3 in memory has become 7.
    EXPECT_EQ(main->Settings().ProgramParams.AutoRefreshMinutes, 7);

    // A folder that is not there: the backup ends without a word, the restore says so.
    messages.Clear();
    Choose(medium.File("manca/scelto.qz8"));
    Trigger("Salvasu1");
    EXPECT_EQ(messages.Entries().size(), 0u);
    Trigger("RipristinadaCDROM1");
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              (std::vector<QString>{QStringLiteral("Dischetto sul floppy non presente o non leggibile!")}));

    // Cancelled dialogs do nothing.
    messages.Clear();
    ConfigBackup::SetChooser([](ConfigBackup::Dialog) { return std::optional<QString>(); });
    Trigger("Salvasu1");
    Trigger("RipristinadaCDROM1");
    EXPECT_EQ(messages.Entries().size(), 0u);
}

// A backup with one bad file must be refused as a whole, before the first question and before a
// file is replaced. The console must then go on with its configuration and keep the unit set up
// with it.
TEST_F(ArchiveMenus, ARestoreOfADamagedFileReplacesNothingAndTheUnitIsStillPolled)
{
    TempDir medium;
    Choose(medium.File("scelto.qz8"));
    // Starts from a real backup, which also shows that the medium can be written.
    Trigger("Salvasu1");
    const QString cfg = QStringLiteral("c31.cfg");
    const QString programs = QStringLiteral("programmi.qz7");
    const QString ini = QStringLiteral("qz8l.ini");
    const std::map<QString, QByteArray> before = {
        {cfg, dir.Read(cfg)}, {programs, dir.Read(programs)}, {ini, dir.Read(ini)}};
    // The values in memory, to compare after each refused restore, as unchanged files alone would
    // not show that nothing was reloaded.
    const QString configString = TMainTestAccess::State(*main).Machine.MachineConfigString;
    const int programCount = TMainTestAccess::State(*main).Programs.ProgramCount;
    struct Case {
        QString file;
        QByteArray bytes;
    };
    // One damaged file each: the first 100 bytes only, four bytes zeroed at offset 40 with the
    // size kept, then two files of foreign content. The programs get 10 bytes repeated 40 times,
    // 400 in all. Lengths are given because a zero byte would end the text early, and the literal
    // is split after \x7f because the E would be read as one more hex digit.
    const Case cases[] = {
        {cfg, before.at(cfg).left(100)},
        {cfg, QByteArray(before.at(cfg)).replace(40, 4, QByteArray("\0\0\0\0", 4))},
        {programs, QByteArray("\x7f"
                              "ELF\x02\x01\x01\0\0\0",
                              10)
                       .repeated(40)},
        {ini, QByteArray("PK\x03\x04\0\0", 6)},
    };
    for (const Case& c : cases) {
        // The other files of the backup are sound.
        for (const auto& [name, bytes] : before)
            ASSERT_TRUE(medium.Write(name, bytes));
        ASSERT_TRUE(medium.Write(c.file, c.bytes));
        // The folder's own file says 3 while the backup says 7, so a restore that read the
        // settings again would be noticed.
        ASSERT_TRUE(dir.Write(ini, QByteArray(before.at(ini)).replace("autorefresh=7", "autorefresh=3")));
        TMainTestAccess::LoadConfig(*main);
        messages.Clear();
        for (int i = 0; i < 4; ++i)
            messages.AnswerNext(true);
        Trigger("RipristinadaCDROM1");
        const auto errors = messages.Texts(MessageKind::Error);
        // Stops the test here if there is no error, as the next check reads the first one.
        ASSERT_EQ(errors.size(), 1u) << S(c.file);
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Ripristino non eseguito: il file ") + medium.File(c.file) +
                                         QStringLiteral(" non è valido: ")))
            << S(errors[0]);
        // The files are checked before the operator is asked, so there is no question and none of
        // the queued answers is needed.
        EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0) << S(c.file);
        EXPECT_EQ(messages.Count(MessageKind::Information), 0) << S(c.file);
        EXPECT_EQ(dir.Read(cfg), before.at(cfg)) << S(c.file);
        EXPECT_EQ(dir.Read(programs), before.at(programs)) << S(c.file);
        // Not read again either.
        EXPECT_EQ(main->Settings().ProgramParams.AutoRefreshMinutes, 3) << S(c.file);
        EXPECT_EQ(TMainTestAccess::State(*main).Machine.MachineConfigString, configString) << S(c.file);
        EXPECT_EQ(TMainTestAccess::State(*main).Programs.ProgramCount, programCount) << S(c.file);
        // The unit is polled and set up with the configuration in force.
        sim.ClearLog();
        // Makes the console set up the unit once more. The log was emptied just before, so the
        // lines found belong to the time after the refused restore.
        TMainTestAccess::IdentifyBoardAgain(*main);
        NextPoll();
        NextPoll();
        EXPECT_GE(Polls(), 1u) << S(c.file);
        EXPECT_GE(Count("C" + configString.toStdString()), 1u) << S(c.file);
        for (const std::string& l : sim.Lines()) {
            // Matches lines that begin with C. Each of them must carry the configuration in force;
            // a single line with other content would mean that damaged data had reached the unit.
            if (l.rfind("C", 0) == 0) {
                EXPECT_EQ(l, "C" + configString.toStdString());
            }
        }
    }
}

// The configuration is well formed here and is refused for what it says: a barcode folder set to
// /etc. The refusal holds for the whole restore, so the c31.cfg beside it is not copied either.
TEST_F(ArchiveMenus, ARestoreThatWouldPointTheBarcodePollerAtASystemFolderIsRefused)
{
    TempDir medium;
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8l.ini"), "[custom]\r\nautorefresh=9\r\ncorveniadir=/etc\r\n"));
    ASSERT_TRUE(medium.Write(QStringLiteral("c31.cfg"), "from elsewhere"));
    const QByteArray ini = dir.Read(QStringLiteral("qz8l.ini"));
    const QByteArray cfg = dir.Read(QStringLiteral("c31.cfg"));
    Choose(medium.File("qz8l.ini"));
    messages.AnswerNext(true);
    messages.AnswerNext(true);
    Trigger("RipristinadaCDROM1");
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    EXPECT_TRUE(messages.Texts(MessageKind::Error)[0].contains(QStringLiteral("corveniadir \"/etc\"")));
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);
    EXPECT_EQ(messages.Count(MessageKind::Information), 0);
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")), ini);
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cfg")), cfg);
    // Still 7: the 9 in the refused file never came into force.
    EXPECT_EQ(main->Settings().ProgramParams.AutoRefreshMinutes, 7);
}

// The sealed password can be read only with the key kept beside the configuration. The backup
// leaves the key out, so a configuration restored without it has a password that cannot be opened.
TEST_F(ArchiveMenus, ARestoredConfigurationWithoutItsKeyAsksForThePasswordAgain)
{
    // The password sealed on this PC; the backup carries the configuration, not the key.
    SetModalHandler([&](QDialog&) {
        Control<QLineEdit>(*forms->OptionArchivio, "password")->setText(QStringLiteral("s3greta"));
        return int(QDialog::Accepted);
    });
    Trigger("PropArchivio1");
    // Saving the password has made the key; without this check its absence from the medium would
    // prove nothing.
    ASSERT_TRUE(dir.Exists(QStringLiteral("qz8l.key")));
    TempDir medium;
    Choose(medium.File("x.qz8"));
    Trigger("Salvasu1");
    EXPECT_FALSE(medium.Exists(QStringLiteral("qz8l.key")));
    EXPECT_FALSE(medium.Read(QStringLiteral("qz8l.ini")).contains("s3greta"));

    // Another PC: the same configuration, no key.
    ASSERT_TRUE(QFile::remove(dir.File(QStringLiteral("qz8l.key"))));
    messages.Clear();
    for (int i = 0; i < 3; ++i)
        messages.AnswerNext(true);
    Trigger("RipristinadaCDROM1");
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Ripristino effettuato!")}));
    // The restore itself succeeds, and the unreadable password is reported as a separate error.
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    EXPECT_TRUE(messages.Texts(MessageKind::Error)[0].startsWith(QStringLiteral("Password MySQL non leggibile")));
    // The password is emptied, and the "s3greta" still in memory before the restore is not kept.
    EXPECT_TRUE(main->Settings().MySqlPassword.isEmpty());
}

// The conversion needs the database, which is switched off here. With lots in the file it reports
// an error and leaves the file alone; without lots it ends silently, as there is nothing to
// convert.
TEST_F(ArchiveMenus, TheConversionWithoutTheDatabaseSaysSoAndLeavesTheFile)
{
    // No lots: nothing to do, nothing said.
    QFile::remove(dir.File(QStringLiteral("bolle.dat")));
    Trigger("ConvertiaNuovoform1");
    EXPECT_EQ(messages.Entries().size(), 0u);

    WriteLots(2);
    const QByteArray lots = dir.Read(QStringLiteral("bolle.dat"));
    Trigger("ConvertiaNuovoform1");
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    EXPECT_TRUE(messages.Texts(MessageKind::Error)[0].startsWith(QStringLiteral("Conversione non possibile")));
    // The same bytes as before: a refused conversion may not leave the file partly changed.
    EXPECT_EQ(dir.Read(QStringLiteral("bolle.dat")), lots);
}

}  // namespace
