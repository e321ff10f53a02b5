// The set-up dialogs from the console's menus: what their Salva changes, and what reaches the unit.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"
#include "platform/IniFile.h"
#include "platform/ModalForm.h"
#include "setup/TCalibCorret.h"
#include "setup/TImpAzienda.h"
#include "setup/TImpCosti.h"
#include "setup/TInstallazione.h"
#include "setup/TParProg.h"
#include "setup/Tcalimgplani.h"
#include "setup/Tpasswd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// "C" and the configuration string of a folder without c31.cfg.
const std::string kConfigLine = "C4151000020602060206020602060206010001000100010001000100011002020202020202020202020202"
                                "0202020202020202020202020202020202L50";

// Plays the operator in the set-up dialogs against a simulated unit and checks what is left
// behind. SetUp() brings the unit on and empties the logs, Script() installs the handler that
// stands in for running a modal dialog, and Trigger() then opens a dialog through its menu item.
// Afterwards the tests compare the stored files, the console's settings and link state, and the
// lines the simulator received. The handler must be in place before the menu item is triggered,
// and a later Script() replaces it.
class SetupDialogs : public ConsoleFixture {
protected:
    // The order matters: the password is on disk before the console starts, and the unit must be
    // on before a test begins. A failed ASSERT in here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), "[password]\r\ninstallazione=Servizio\r\n"));
        Start();
        NextPoll();
        ASSERT_TRUE(sim.WaitForLines(2, 5000));
        for (int i = 0; i < 3; ++i)
            NextPoll();
        ASSERT_TRUE(main->Link().ControlUnitOn);
        // The logs are emptied last, so the counts in the tests leave out the start-up traffic and
        // messages.
        sim.ClearLog();
        messages.Clear();
    }
    // The dialogs shown go into shown_; the password prompt gets typed, the settings dialog edit().
    void Script(const QString& typed, std::function<int(QDialog&)> edit)
    {
        // The text and the function are captured by value because the handler outlives this call.
        // What edit itself captures by reference must live until the dialog has closed.
        SetModalHandler([this, typed, edit](QDialog& form) {
            // The name is noted before anything is typed, so the list also holds dialogs that are
            // refused or cancelled, in the order they opened.
            shown_.push_back(form.objectName());
            if (&form == forms->passwd.get()) {
                Control<QLineEdit>(*forms->passwd, "passwd")->setText(typed);
                Control<QPushButton>(*forms->passwd, "Button1")->click();
                // The form decides on the password in its own click handler; its verdict is passed
                // on instead of a fixed result.
                return forms->passwd->result();
            }
            return edit(form);
        });
    }
    QString IniValue(const char* section, const char* key) const
    {
        return IniFile(dir.File(QStringLiteral("qz8l.ini")))
            .ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    }

    std::vector<QString> shown_;
};

TEST_F(SetupDialogs, InstallationSalvaStoresReopensTheLinkAndInitialisesTheBoardAgain)
{
    TInstallazione& form = *forms->Installazione;
    // This answers the warning that comes before the password prompt; with a No the prompt would
    // not open.
    messages.AnswerNext(true);
    Script(QStringLiteral("Servizio"), [&](QDialog&) {
        Control<QLineEdit>(form, "NumTazze1")->setText(QStringLiteral("150"));
        Control<QComboBox>(form, "tiptara")->setCurrentIndex(1);
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    Trigger("Impostazione1");
    EXPECT_EQ(shown_, (std::vector<QString>{"passwd", "Installazione"}));
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 1);
    EXPECT_TRUE(main->InstallLoggedIn());
    // The file holds the cup count in four digits from offset 7, so 150 reads 0150.
    EXPECT_EQ(File(QStringLiteral("c31.cfg")).mid(7, 4), QByteArray("0150"));
    EXPECT_EQ(IniValue("custom", "taratazza"), QStringLiteral("S"));
    EXPECT_EQ(IniValue("custom", "tarainc"), QStringLiteral("N"));
    // No poll has run since the link was reopened, so the initialisation is still pending and the
    // unit counts as off.
    EXPECT_TRUE(main->Link().BoardInitPending);
    EXPECT_TRUE(main->Link().LineCountChanged);
    EXPECT_FALSE(main->Link().ControlUnitOn);
    EXPECT_EQ(main->Link().CurrentProgramNumber, 9999);
    ASSERT_NE(main->UnitLink(), nullptr);
    EXPECT_EQ(Panel(0), QString());

    std::string expected = kConfigLine;
    // The string for the unit has the cup count in three digits after "C415", so 100 becomes 150.
    // Its tail changes from L50 to T50 with the tare choice, while the magnet duration of 50
    // stays.
    expected.replace(0, 7, "C415150");
    expected.replace(expected.size() - 3, 3, "T50");
    // The string need not follow the first poll, so up to three are made, each waiting for one
    // more line than is logged. The loop ends as soon as the string has arrived.
    for (int i = 0; i < 3 && Count(expected) == 0; ++i) {
        NextPoll();
        sim.WaitForLines(sim.Lines().size() + 1, 2000);
    }
    EXPECT_EQ(Count(expected), 1u);
    // The string with the old values must not go out at all, not even ahead of the new one.
    EXPECT_EQ(Count(kConfigLine), 0u);

    // Logged in: the dialog at once; a cancelled dialog changes nothing and keeps the link.
    shown_.clear();
    const QByteArray cfg = File(QStringLiteral("c31.cfg"));
    // Kept to compare addresses afterwards: the same pointer shows that the link was not replaced.
    cQZ98* link = main->UnitLink();
    Script(QString(), [&](QDialog&) {
        Control<QLineEdit>(form, "NumTazze1")->setText(QStringLiteral("999"));
        return int(QDialog::Rejected);
    });
    Trigger("Impostazione1");
    EXPECT_EQ(shown_, std::vector<QString>{"Installazione"});
    // The one confirmation is still that of the first opening, as the messages were not cleared;
    // the second opening asked nothing.
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 1);
    EXPECT_EQ(File(QStringLiteral("c31.cfg")), cfg);
    EXPECT_EQ(main->UnitLink(), link);
}

TEST_F(SetupDialogs, ASalvaThatChangesNothingKeepsAStoredMagnetDurationOf100)
{
    // The write replaces the whole file, so the password section has to be given again.
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"),
                          "[password]\r\ninstallazione=Servizio\r\n[encoder]\r\ndurata magneti=100\r\n"));
    // The console had its settings from the start already, so the new file has to be loaded
    // explicitly.
    TMainTestAccess::LoadConfig(*main);
    ASSERT_EQ(main->Settings().MagnetDuration, 100);
    TInstallazione& form = *forms->Installazione;
    messages.AnswerNext(true);
    // Salva is pressed with no field touched, so whatever the form shows for 100 has to come back
    // as 100.
    Script(QStringLiteral("Servizio"), [&](QDialog&) {
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    Trigger("Impostazione1");
    EXPECT_EQ(shown_, (std::vector<QString>{"passwd", "Installazione"}));
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    EXPECT_EQ(main->Settings().MagnetDuration, 100);
    EXPECT_EQ(IniValue("encoder", "durata magneti"), QStringLiteral("100"));

    std::string expected = kConfigLine;
    // The duration is not held to two digits: L100 makes the string one character longer than with
    // L50.
    expected.replace(expected.size() - 3, 3, "L100");
    for (int i = 0; i < 3 && Count(expected) == 0; ++i) {
        NextPoll();
        sim.WaitForLines(sim.Lines().size() + 1, 2000);
    }
    EXPECT_EQ(Count(expected), 1u);
}

TEST_F(SetupDialogs, AWrongOrEmptyPasswordOpensNothing)
{
    // A different case, nothing at all and a trailing space: the comparison is exact and does not
    // trim.
    for (const char* typed : {"servizio", "", "Servizio "}) {
        SCOPED_TRACE(typed);
        shown_.clear();
        messages.AnswerNext(true);
        // Should the settings dialog open after all, this result lets it close and its name
        // appears in shown_.
        Script(QString::fromLatin1(typed), [&](QDialog&) { return int(QDialog::Accepted); });
        Trigger("Impostazione1");
        EXPECT_EQ(shown_, std::vector<QString>{"passwd"});
        EXPECT_FALSE(main->InstallLoggedIn());
    }
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
    // No to the warning: not even the prompt.
    shown_.clear();
    messages.AnswerNext(false);
    // The handler of the last round is still installed, so a prompt would be recorded.
    Trigger("Impostazione1");
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(dir.Exists(QStringLiteral("c31.cfg")));
}

TEST_F(SetupDialogs, APortThatCannotOpenLeavesNoLinkAfterItsBox)
{
    TInstallazione& form = *forms->Installazione;
    messages.AnswerNext(true);
    Script(QStringLiteral("Servizio"), [&](QDialog&) {
        Control<QComboBox>(form, "ComSel1")->setCurrentIndex(0);
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    Trigger("Impostazione1");
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Com non disponibile nel computer, il programma terminera!")});
    EXPECT_EQ(main->UnitLink(), nullptr);
    // Polls made before the failure are dropped, so the zero below speaks for the 24 ticks alone,
    // which also have to run without a link.
    sim.ClearLog();
    Ticks(24);
    EXPECT_EQ(Polls(), 0u);
}

TEST_F(SetupDialogs, ProgramParametersStoreTheFlagsAndTheUnit)
{
    TParProg& form = *forms->ParProg;
    // No password is asked for here, so the text to type stays empty.
    Script(QString(), [&](QDialog&) {
        Control<QComboBox>(form, "TotaliSmb1")->setCurrentIndex(1);
        Control<QCheckBox>(form, "TxRemoto")->setChecked(false);
        Control<QSpinBox>(form, "UpDown1")->stepUp();
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    Trigger("Programma2");
    // The five characters from offset 12 are compared together, so a flag stored in the wrong
    // place shows up as well as a wrong value.
    EXPECT_EQ(File(QStringLiteral("c31.cfg")).mid(12, 5), QByteArray("0SSSN"));
    EXPECT_EQ(IniValue("custom", "autorefresh"), QStringLiteral("1"));
    // The choice has to reach the running console too, not just the file.
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.TotalsInGrams, 0);
}

TEST_F(SetupDialogs, CompanyCostsPlantMapAndCorrectionFlagsWriteTheirFiles)
{
    // One handler serves four dialogs and tells them apart by address; the correction flags are
    // the case left over at the end.
    Script(QString(), [&](QDialog& form) {
        if (&form == forms->ImpAzienda.get()) {
            Control<QPlainTextEdit>(*forms->ImpAzienda, "RichEdit1")->setPlainText(QStringLiteral("Rossi\nVia Po"));
            // No button is pressed: the accepted result alone has to lead to the file being
            // written.
            return int(QDialog::Accepted);
        }
        if (&form == forms->ImpCosti.get()) {
            Control<QLineEdit>(*forms->ImpCosti, "NPers1")->setText(QStringLiteral("2"));
            Control<QLineEdit>(*forms->ImpCosti, "CostoL1")->setText(QStringLiteral("12000"));
            // setText() does not emit editingFinished as leaving a field does, so the
            // recalculation is run by hand before Salva.
            forms->ImpCosti->RecalcCosts();
            Control<QPushButton>(*forms->ImpCosti, "Button1")->click();
            return forms->ImpCosti->result();
        }
        if (&form == forms->calimgplani.get()) {
            Control<QLineEdit>(*forms->calimgplani, "xini3")->setText(QStringLiteral("123"));
            Control<QPushButton>(*forms->calimgplani, "Button17")->click();
            return forms->calimgplani->result();
        }
        Control<QCheckBox>(*forms->CalibCorret, "Cal2ck")->setChecked(true);
        return int(QDialog::Accepted);
    });
    Trigger("Azienda1");
    // The first line is padded to 24 characters, so the second starts at offset 24; the file is 96
    // characters long in total.
    EXPECT_EQ(File(QStringLiteral("qz8_l6.az")), "Rossi" + QByteArray(19, ' ') + "Via Po" + QByteArray(66, ' '));
    Trigger("Costi2");
    EXPECT_EQ(File(QStringLiteral("c31.cst")), QByteArray(" 2 120000000000000000000"));
    // Two people at 12000 an hour cost 24000, which divided by 60 minutes gives 400.
    EXPECT_EQ(main->Figures().CostPerMinute, 400);
    EXPECT_TRUE(main->Figures().CostEnabled);
    EXPECT_EQ(Count("V2"), 1u);  // the totals read after the dialog
    Trigger("CalibrazionePianta1");
    EXPECT_EQ(IniValue("mappa", "xpos3"), QStringLiteral("123"));
    // Only xini3 was edited, yet the other positions are written too, with the values the form
    // showed.
    EXPECT_EQ(IniValue("mappa", "lpos1"), QStringLiteral("12"));
    Trigger("CorrezioneCalibri1");
    EXPECT_EQ(IniValue("correct", "cal2"), QStringLiteral("1"));
    EXPECT_EQ(IniValue("correct", "cal1"), QStringLiteral("0"));
    // These dialogs share the ini file with the password, so their writes must leave its section
    // alone.
    EXPECT_EQ(IniValue("password", "installazione"), QStringLiteral("Servizio"));
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
}

}  // namespace
