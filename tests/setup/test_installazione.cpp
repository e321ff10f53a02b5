// The installation settings dialog and its password prompt.
#include "FormControl.h"
#include "InstallLayout.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "platform/ModalForm.h"
#include "setup/TInstallazione.h"
#include "setup/Tpasswd.h"
#include "storage/MachineConfigFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>
#include <sodium.h>

namespace {

// Drives the installation dialog and the password prompt without a user, through a handler that
// stands in for the modal loop, works controls found by name and returns the dialog result.
// ModalScript installs that handler and removes it on leaving the scope, so a test that stops
// early leaves none behind. For the installation dialog, RunDialog passes a configuration and
// settings through Execute, and the tests then compare both records, the messages shown and the
// text written from them. The password tests go through Ask and PasswordMatches instead.
struct ModalScript {
    explicit ModalScript(ModalHandler handler) { SetModalHandler(std::move(handler)); }
    ~ModalScript() { SetModalHandler({}); }
};

// The starting record for most dialog tests: COM1, four lines, 15 exits and 100 cups per line,
// with no auxiliary port. Arrays are filled from index 1, and all 30 exit distances are set
// although 15 exits are in use. Expected texts below depend on these values, so a change here
// moves them too.
TMachineConfig Defaults()
{
    TMachineConfig c = InstallLayout(1, 4, 15, 100);
    c.AuxPortIndex = 0;
    c.MagnetOpening = 10;
    for (int i = 1; i <= 6; ++i) {
        c.ReadWindowStart[size_t(i)] = 20;
        c.ReadWindowEnd[size_t(i)] = 60;
        c.LineKappa[size_t(i)] = 1000;
    }
    for (int e = 1; e <= 30; ++e)
        c.ExitDistance[size_t(e)] = 2;
    c.ArchivingEnabled = c.PrintLotAtEnd = c.RemoteTransmission = c.PrintGramWeights = c.TotalsInGrams = 1;
    return c;
}

// Runs the dialog; the script fills it and its result is the dialog's.
bool RunDialog(TInstallazione& form, TMachineConfig& config, TInstallSettings& settings, int boardType,
               const std::function<void()>& edit, bool salva = true)
{
    // The handler runs inside Execute, after the form has been filled, so edit sees the stored
    // values and can overwrite them. With salva false it skips the button and returns Rejected, as
    // a cancel would.
    const ModalScript script([&](QDialog&) {
        edit();
        if (!salva)
            return int(QDialog::Rejected);
        Control<QPushButton>(form, "Button1")->click();
        return form.result();
    });
    // A form may go through several runs in one test. The handler returns form.result(), so an
    // Accepted left from the run before would pass for success when Salva refuses and leaves the
    // result alone.
    form.setResult(0);
    return form.Execute(config, settings, boardType);
}

TEST(Installazione, FillShowsEveryValueInItsWidth)
{
    TInstallazione form;
    TMachineConfig config = Defaults();
    // Exit 27 lies beyond the 15 in use, yet its field must be filled as well.
    config.ExitDistance[27] = 7;
    TInstallSettings settings = DefaultSettings();
    settings.FcDistance = 5;
    settings.MagnetDuration = 5;
    RunDialog(
        form, config, settings, 0,
        [&] {
            EXPECT_EQ(Control<QComboBox>(form, "ComSel1")->currentText(), QStringLiteral("COM1"));
            EXPECT_EQ(Control<QComboBox>(form, "ComSel2")->currentText(), QStringLiteral("non abilitata"));
            EXPECT_FALSE(Control<QComboBox>(form, "ComSel1")->isEditable());
            EXPECT_EQ(Control<QComboBox>(form, "LineeSel1")->currentText(), QStringLiteral("4"));
            EXPECT_EQ(Control<QComboBox>(form, "UsciteSel2")->currentText(), QStringLiteral("15"));
            EXPECT_EQ(Control<QLineEdit>(form, "NumTazze1")->text(), QStringLiteral(" 100"));
            EXPECT_EQ(Control<QComboBox>(form, "TipoAttivMagn1")->currentText(), QStringLiteral("100%"));
            // Padding shows the width of each field: blanks fill two positions here and three in
            // distfc, rittara has one, and DurataMagn pads with a zero instead, so 5 reads 05.
            EXPECT_EQ(Control<QLineEdit>(form, "FaseZero")->text(), QStringLiteral(" 0"));
            EXPECT_EQ(Control<QLineEdit>(form, "Kappa6")->text(), QStringLiteral("1000"));
            EXPECT_EQ(Control<QLineEdit>(form, "Dist27")->text(), QStringLiteral(" 7"));
            EXPECT_EQ(Control<QLineEdit>(form, "distfc")->text(), QStringLiteral("  5"));
            EXPECT_EQ(Control<QLineEdit>(form, "rittara")->text(), QStringLiteral("0"));
            EXPECT_EQ(Control<QLineEdit>(form, "pgest")->text(), QStringLiteral(" 0"));
            EXPECT_EQ(Control<QLineEdit>(form, "DurataMagn")->displayText(), QStringLiteral("05"));
            // Take reads the controls into fresh records without closing the dialog, which lets
            // the encoder direction be checked as the form holds it.
            TMachineConfig shownConfig;
            TInstallSettings shown;
            form.Take(shownConfig, shown);
            EXPECT_EQ(shown.EncoderDirection, 0);
            // isVisibleTo tells whether the field would show if the form did, so the check does
            // not depend on a window being on screen.
            EXPECT_FALSE(Control<QLineEdit>(form, "Dist25")->isVisibleTo(&form));
            EXPECT_TRUE(Control<QPushButton>(form, "Button2")->isEnabled());
        },
        false);
}

TEST(Installazione, SalvaWritesTheRecordAndTheStringOfTheControls)
{
    TempDir dir;
    TInstallazione form;
    TMachineConfig config = Defaults();
    TInstallSettings settings = DefaultSettings();
    // Chosen before the dialog opens, because filling leaves this list alone. From item 2 on, the
    // step is the item number less one, so item 5 gives 4.
    Control<QComboBox>(form, "tiptara")->setCurrentIndex(5);  // "TARA INC.(4gr)"
    ASSERT_TRUE(RunDialog(form, config, settings, 0, [&] {
        Control<QComboBox>(form, "ComSel1")->setCurrentIndex(2);
        Control<QComboBox>(form, "LineeSel1")->setCurrentText(QStringLiteral("6"));
        Control<QComboBox>(form, "UsciteSel2")->setCurrentText(QStringLiteral("24"));
        Control<QLineEdit>(form, "NumTazze1")->setText(QStringLiteral("150"));
        Control<QComboBox>(form, "TipoAttivMagn1")->setCurrentIndex(1);
        Control<QLineEdit>(form, "FaseZero")->setText(QStringLiteral("7"));
        Control<QLineEdit>(form, "Apertura")->setText(QStringLiteral("12"));
        for (int i = 1; i <= 6; ++i) {
            Control<QLineEdit>(form, QStringLiteral("Ini%1").arg(i))->setText(QString::number(10 + i));
            Control<QLineEdit>(form, QStringLiteral("Fin%1").arg(i))->setText(QString::number(50 + i));
            Control<QLineEdit>(form, QStringLiteral("Kappa%1").arg(i))->setText(QString::number(1000 + i));
        }
        // All 30 distances are typed although 24 exits are selected; those past the count are
        // saved too, as ExitDistance[30] shows below.
        for (int e = 1; e <= 30; ++e)
            Control<QLineEdit>(form, QStringLiteral("Dist%1").arg(e))->setText(QString::number(e));
        // One click turns the direction from the stored 0 to 1.
        Control<QToolButton>(form, "SpeedButton1")->click();
    }));
    EXPECT_EQ(settings.EncoderDirection, 1);
    EXPECT_TRUE(settings.TarePerCup);
    EXPECT_TRUE(settings.TareIncremental);
    EXPECT_EQ(settings.TareIncStep, 4);
    EXPECT_EQ(config.ExitDistance[30], 30);
    QString error;
    // The file is compared before the suffix is added. The string checked afterwards ends in 450,
    // from step 4 followed by duration 50.
    ASSERT_TRUE(SaveMachineConfig(dir.Path(), config, &error)) << error.toStdString();
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cfg")),
              "1290624015011SSSS07115112521353145415551656100110021003100410051006100010001000100010001000100010"
              "0000000012010203040506070809101112131415161718192021222324252627282930");
    AppendMachineConfigSuffix(config, settings.TarePerCup, settings.TareIncremental, settings.TareIncStep,
                              settings.MagnetDuration);
    EXPECT_EQ(config.MachineConfigString,
              "62415007115112521353145415551656100110021003100410051006112010203040506070809101112131415161718"
              "192021222324252627282930450");
}

TEST(Installazione, NumberFieldsReadTheirLeadingNumber)
{
    TInstallazione form;
    TMachineConfig config = Defaults();
    TInstallSettings settings = DefaultSettings();
    // A stored value other than 0 shows that the unreadable text really overwrites it, rather than
    // leaving the old delay in place.
    settings.TareDelay = 3;
    ASSERT_TRUE(RunDialog(form, config, settings, 0, [&] {
        // The same text gives different results in the two fields: the delay becomes 0, while the
        // cup count keeps the leading 12. An empty Kappa counts as 0, which its range allows.
        Control<QLineEdit>(form, "rittara")->setText(QStringLiteral("12a"));
        Control<QLineEdit>(form, "NumTazze1")->setText(QStringLiteral("12a"));
        Control<QLineEdit>(form, "Kappa3")->setText(QString());
        Control<QLineEdit>(form, "DurataMagn")->setText(QStringLiteral("7"));
    }));
    EXPECT_EQ(settings.TareDelay, 0);
    EXPECT_EQ(config.CupsPerLine, 12);
    EXPECT_EQ(config.LineKappa[3], 0);
    EXPECT_EQ(settings.MagnetDuration, 70);  // the empty position shows 0
}

TEST(Installazione, ThreeStepItemsOnlyWhileOpenAndOnlyForLaterBoards)
{
    TInstallazione form;
    TMachineConfig config = Defaults();
    TInstallSettings settings = DefaultSettings();
    int shown = 0;
    ASSERT_TRUE(RunDialog(form, config, settings, 2, [&] {
        // Counted while the dialog is open, since the two extra items are gone again once Execute
        // returns. Item 2 is stored as type 1 with MagnetThreeStep set, not as a type of its own.
        shown = Control<QComboBox>(form, "TipoAttivMagn1")->count();
        Control<QComboBox>(form, "TipoAttivMagn1")->setCurrentIndex(2);
    }));
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(Control<QComboBox>(form, "TipoAttivMagn1")->count(), 2);
    EXPECT_EQ(config.MagnetActivationType, 1);
    EXPECT_TRUE(settings.MagnetThreeStep);

    // A cancelled run has to shorten the list as well, or the next opening could start with items
    // left over.
    RunDialog(
        form, config, settings, 2, [&] { shown = Control<QComboBox>(form, "TipoAttivMagn1")->count(); }, false);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(Control<QComboBox>(form, "TipoAttivMagn1")->count(), 2);

    // A stored three-step type on an early board: no selection, and Salva keeps the type.
    config.MagnetActivationType = 2;
    // Starts at 0 so that the -1 expected below can come from nowhere but the handler.
    // MagnetThreeStep is still true from the first Salva, and board type 1 offers no item for that
    // combination.
    int index = 0;
    ASSERT_TRUE(RunDialog(form, config, settings, 1,
                          [&] { index = Control<QComboBox>(form, "TipoAttivMagn1")->currentIndex(); }));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(config.MagnetActivationType, 2);
    EXPECT_TRUE(settings.MagnetThreeStep);
}

TEST(Installazione, TareItemsGiveTheirModes)
{
    // Expected result for each item of the tare list. Items 0 and 1 leave the step at its stored
    // 3, and -1, no selection, leaves all three settings as they were. The suffix starts with L, T
    // or the step digit, then carries the duration 50.
    struct Case {
        int item;
        bool perCup;
        bool incremental;
        int step;
        const char* suffix;
    } cases[] = {{0, false, false, 3, "L50"},
                 {1, true, false, 3, "T50"},
                 {2, true, true, 1, "150"},
                 {7, true, true, 6, "650"},
                 {-1, true, true, 3, "350"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        TInstallazione form;
        TMachineConfig config = Defaults();
        TInstallSettings settings = DefaultSettings();
        // Both flags start as true, so items 0 and 1 have to clear them actively, and the case
        // without a selection can be told from one that resets to false.
        settings.TarePerCup = settings.TareIncremental = true;
        settings.TareIncStep = 3;
        Control<QComboBox>(form, "tiptara")->setCurrentIndex(c.item);
        ASSERT_TRUE(RunDialog(form, config, settings, 0, [] {}));
        EXPECT_EQ(settings.TarePerCup, c.perCup);
        EXPECT_EQ(settings.TareIncremental, c.incremental);
        EXPECT_EQ(settings.TareIncStep, c.step);
        EXPECT_EQ(MachineConfigSuffix(settings.TarePerCup, settings.TareIncremental, settings.TareIncStep,
                                      settings.MagnetDuration),
                  QString::fromLatin1(c.suffix));
    }
}

TEST(Installazione, ValuesTheirFieldsCannotCarryAreRefusedByName)
{
    // The edit receives the form as an argument because a new form is built for each case, after
    // this table.
    struct Case {
        std::function<void(TInstallazione&)> edit;
        const char* message;
    };
    // Values just outside a limit, such as 7 lines or 31 exits, plus a text with no number at all.
    // The lower limit is 1 for the three counts and 0 for the other fields, and the message must
    // name the exact field, including its line or exit number.
    const Case cases[] = {
        {[](TInstallazione& f) { Control<QComboBox>(f, "LineeSel1")->setCurrentText(QStringLiteral("7")); },
         "Numero linee: valore non ammesso, inserire un valore da 1 a 6"},
        {[](TInstallazione& f) { Control<QComboBox>(f, "LineeSel1")->setCurrentText(QStringLiteral("x")); },
         "Numero linee: valore non ammesso, inserire un valore da 1 a 6"},
        {[](TInstallazione& f) { Control<QComboBox>(f, "UsciteSel2")->setCurrentText(QStringLiteral("31")); },
         "Numero Uscite: valore non ammesso, inserire un valore da 1 a 30"},
        {[](TInstallazione& f) { Control<QLineEdit>(f, "NumTazze1")->setText(QStringLiteral("1000")); },
         "Numero Tazze/L.: valore non ammesso, inserire un valore da 1 a 999"},
        {[](TInstallazione& f) { Control<QLineEdit>(f, "Kappa2")->setText(QStringLiteral("10000")); },
         "K-peso Linea 2: valore non ammesso, inserire un valore da 0 a 9999"},
        {[](TInstallazione& f) { Control<QLineEdit>(f, "Ini6")->setText(QStringLiteral("100")); },
         "Lettura I/F inizio Linea 6: valore non ammesso, inserire un valore da 0 a 99"},
        {[](TInstallazione& f) { Control<QLineEdit>(f, "Dist4")->setText(QStringLiteral("-1")); },
         "Distanza Us. 4: valore non ammesso, inserire un valore da 0 a 99"},
        {[](TInstallazione& f) { Control<QLineEdit>(f, "FaseZero")->setText(QStringLiteral("-3")); },
         "Fase Zero Encoder: valore non ammesso, inserire un valore da 0 a 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        RecordingMessages messages;
        TInstallazione form;
        TMachineConfig config = Defaults();
        TInstallSettings settings = DefaultSettings();
        EXPECT_FALSE(RunDialog(form, config, settings, 0, [&] { c.edit(form); }));
        // Comparing the whole list also proves that one refusal shows one message.
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{QString::fromUtf8(c.message)});
        // The line and cup counts must still hold their stored values after the refusal.
        EXPECT_EQ(config.LineCount, 4);
        EXPECT_EQ(config.CupsPerLine, 100);
    }
}

TEST(Installazione, AStoredDurationAbove99IsShownAndKeptUntilChanged)
{
    // A stored 100 or 255 is accepted as long as the field is left alone, although the message
    // gives 99 as the limit. Once changed, the new value must fit: 099 is saved as 99, while 150
    // and 101 are refused and the stored 100 remains.
    const struct {
        int stored;
        const char* shown;
        const char* typed;  // nullptr: left as filled
        bool saved;
        int duration;
    } cases[] = {
        {100, "100", nullptr, true, 100}, {255, "255", nullptr, true, 255}, {100, "100", "099", true, 99},
        {100, "100", "150", false, 100},  {100, "100", "101", false, 100},  {50, "50", "99", true, 99},
        {99, "99", nullptr, true, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << (c.typed ? c.typed : "-"));
        RecordingMessages messages;
        TInstallazione form;
        TMachineConfig config = Defaults();
        TInstallSettings settings = DefaultSettings();
        settings.MagnetDuration = c.stored;
        QString shown;
        // The shown text is taken before typing, so it reflects the filling alone.
        const bool saved = RunDialog(form, config, settings, 0, [&] {
            shown = Control<QLineEdit>(form, "DurataMagn")->displayText();
            if (c.typed)
                Control<QLineEdit>(form, "DurataMagn")->setText(QString::fromLatin1(c.typed));
        });
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(settings.MagnetDuration, c.duration);
        EXPECT_EQ(messages.Texts(MessageKind::Error),
                  c.saved ? std::vector<QString>{}
                          : std::vector<QString>{
                                QStringLiteral("Durata Att.: valore non ammesso, inserire un valore da 0 a 99")});
    }
    // The field has two positions again for a duration that fits them.
    TInstallazione form;
    TMachineConfig config = Defaults();
    TInstallSettings settings = DefaultSettings();
    settings.MagnetDuration = 100;
    // Fill is called directly, without opening the dialog. The first call makes room for three
    // digits, and the second must go back to two, so that 7 shows as 07.
    form.Fill(config, settings, 0);
    settings.MagnetDuration = 7;
    form.Fill(config, settings, 0);
    EXPECT_EQ(Control<QLineEdit>(form, "DurataMagn")->displayText(), QStringLiteral("07"));
}

// Edits a number, the direction and the tare list, then cancels. Neither record may change: item 1
// would have set TarePerCup had it been saved.
TEST(Installazione, CancelChangesNothing)
{
    TInstallazione form;
    TMachineConfig config = Defaults();
    TInstallSettings settings = DefaultSettings();
    EXPECT_FALSE(RunDialog(
        form, config, settings, 0,
        [&] {
            Control<QLineEdit>(form, "NumTazze1")->setText(QStringLiteral("5"));
            Control<QToolButton>(form, "SpeedButton1")->click();
            Control<QComboBox>(form, "tiptara")->setCurrentIndex(1);
        },
        false));
    EXPECT_EQ(config.CupsPerLine, 100);
    EXPECT_EQ(settings.EncoderDirection, 0);
    EXPECT_FALSE(settings.TarePerCup);
    // The tare choice stays in the list for the next opening.
    EXPECT_EQ(Control<QComboBox>(form, "tiptara")->currentIndex(), 1);
}

TEST(Passwd, OnlyTheStoredPasswordOpens)
{
    // One form serves all the cases, so wrong attempts can add up. After kWrongBeforeWait of them
    // in a row the next prompt opens with Button1 disabled, and click() on a disabled button does
    // nothing; keep this in mind when adding cases.
    Tpasswd form;
    struct Case {
        const char* typed;
        // No stored password, like an empty one, opens for nothing typed here, not even when the
        // typed text is equally empty.
        std::optional<QString> stored;
        bool opens;
    } cases[] = {
        {"Servizio", QStringLiteral("Servizio"), true},
        {"servizio", QStringLiteral("Servizio"), false},
        {"", QStringLiteral(""), false},
        {"x", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        bool emptied = false;
        const ModalScript script([&](QDialog&) {
            emptied = Control<QLineEdit>(form, "passwd")->text().isEmpty();
            Control<QLineEdit>(form, "passwd")->setText(QString::fromLatin1(c.typed));
            Control<QPushButton>(form, "Button1")->click();
            return form.result();
        });
        // Text from an earlier prompt must be gone when the next one opens; the handler records
        // that before it types.
        Control<QLineEdit>(form, "passwd")->setText(QStringLiteral("left over"));
        EXPECT_EQ(form.Ask(c.stored), c.opens);
        EXPECT_TRUE(emptied);
    }
}

TEST(Passwd, AnArgon2idHashIsVerifiedAndAClearTextStillAccepted)
{
    // sodium_init returns 1 when the library is already initialised, which is no failure, hence
    // the comparison with 0 instead of equality.
    ASSERT_GE(sodium_init(), 0);
    char hash[crypto_pwhash_STRBYTES];
    const char* password = "Servizio-42";
    // The lowest limits keep the test quick. The hash string carries its own salt and parameters,
    // so checking a password needs nothing besides that string.
    ASSERT_EQ(crypto_pwhash_str_alg(hash, password, strlen(password), crypto_pwhash_OPSLIMIT_MIN,
                                    crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13),
              0);
    const QString stored = QString::fromLatin1(hash);
    ASSERT_TRUE(stored.startsWith(QStringLiteral("$argon2id$v=19$")));
    EXPECT_TRUE(Tpasswd::PasswordMatches(QStringLiteral("Servizio-42"), stored));
    EXPECT_FALSE(Tpasswd::PasswordMatches(QStringLiteral("servizio-42"), stored));
    // Typing the stored hash itself must not open: it is verified as a hash, not compared as text.
    EXPECT_FALSE(Tpasswd::PasswordMatches(stored, stored));
    EXPECT_TRUE(Tpasswd::PasswordMatches(QStringLiteral("abc"), QStringLiteral("abc")));
    // A text that starts like a hash but is malformed must not fall back to plain comparison, even
    // though both sides are equal.
    EXPECT_FALSE(Tpasswd::PasswordMatches(QStringLiteral("$argon2id$x"), QStringLiteral("$argon2id$x")));
}

TEST(Passwd, ThreeWrongPasswordsInARowMakeTheNextPromptWait)
{
    Tpasswd form;
    const std::optional<QString> stored = QStringLiteral("ok");
    bool enabled = true;
    // The handler captures this by reference, so assigning another text later changes what the
    // next prompt types.
    const char* typed = "wrong";
    const ModalScript script([&](QDialog&) {
        enabled = Control<QPushButton>(form, "Button1")->isEnabled();
        Control<QLineEdit>(form, "passwd")->setText(QString::fromLatin1(typed));
        // Accepts directly instead of clicking Button1, because the button is disabled in the last
        // prompt and a click would have no effect there.
        form.accept();
        return int(QDialog::Accepted);
    });
    // Each of these prompts still opens with the button enabled; the wait shows in the one after
    // them. The right password is accepted there and sets the count back to 0.
    for (int i = 0; i < Tpasswd::kWrongBeforeWait; ++i) {
        EXPECT_FALSE(form.Ask(stored));
        EXPECT_TRUE(enabled);
    }
    typed = "ok";
    EXPECT_TRUE(form.Ask(stored));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(form.WrongInARow(), 0);
}

}  // namespace
