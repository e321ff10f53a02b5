// The service test forms through the simulated unit: each button's bytes on the wire, the
// records shown in the form's controls with and without weight scaling, failed starts.
#include "FormControl.h"
#include "ProcedureLinkTest.h"
#include "SimClock.h"
#include "cQZ98TestAccess.h"
#include "link/Global.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TContrCal.h"
#include "setup/TTestCelle.h"
#include "setup/TTestEncoder.h"
#include "setup/TTestMagneti.h"
#include "setup/TTestMem.h"
#include "setup/TTestTazzeVuote.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <functional>

#include <gtest/gtest.h>

namespace {

// A std::string rather than a char literal, so that "+" joins it to command texts from either
// side. The stops of the empty cup check, calibration and encoder test are this one byte with no
// "\r" after it.
const std::string kESC = "\x1b";

// A number text as the loop scales it: times the multiplier, at least four digits.
QString Scaled(const QString& text, int multiplier)
{
    // Four is a minimum width, not a limit: "0012" times 2 gives "0024", while "9999" times 2
    // gives "19998" with five digits. A text that is no number counts as 0 and gives "0000".
    return QStringLiteral("%1").arg(text.trimmed().toInt() * multiplier, 4, 10, QLatin1Char('0'));
}

// The unscaled counterpart of Scaled: the number is padded with blanks instead of zeros, so "0042"
// becomes "  42".
QString Width4(const QString& text)
{
    return QStringLiteral("%1").arg(text.trimmed().toInt(), 4);
}

// Line 1 to 6 of the cell test: Cella1..Cella4, cella5, cella6.
QLabel* Cell(const QObject& form, size_t line)
{
    return Control<QLabel>(form, (line <= 4 ? QStringLiteral("Cella%1") : QStringLiteral("cella%1")).arg(line));
}

// Line 1 to 6 of the stored test: the cup (Ntazza1..Ntazza4, NTazza5, NTazza6), and the tare or
// net row by its name.
QLabel* Cup(const QObject& form, size_t line)
{
    return Control<QLabel>(form, (line <= 4 ? QStringLiteral("Ntazza%1") : QStringLiteral("NTazza%1")).arg(line));
}

// The row is the name without its number, "Tara" or "Netto", so Stored(form, "Tara", 3) finds the
// label Tara3.
QLabel* Stored(const QObject& form, const char* row, size_t line)
{
    return Control<QLabel>(form, QString::fromLatin1(row) + QString::number(line));
}

using TestFormsTest = ProcedureLinkTest;

// ---- magnets ----

TEST_F(TestFormsTest, MagnetButtonsSendTheExitAndSwitchModesThroughU000)
{
    TTestMagneti form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test Magneti"));
    EXPECT_EQ(Control<QGroupBox>(form, QStringLiteral("GroupBox1"))->title(), QStringLiteral("Test Dinamico"));
    EXPECT_EQ(Control<QGroupBox>(form, QStringLiteral("GroupBox2"))->title(), QStringLiteral("Test Statico"));
    EXPECT_EQ(Control<QPushButton>(form, QStringLiteral("Button1"))->text(), QStringLiteral("Inizio"));
    // Two labels carry the same caption, so they are counted by their text instead of being looked
    // up one by one.
    int exitCaptions = 0;
    for (QLabel* label : form.findChildren<QLabel*>())
        exitCaptions += label->text() == QStringLiteral("Uscita N.");
    EXPECT_EQ(exitCaptions, 2);
    form.Open(&link);

    // The spin box drives the label beside it, which shows the exit with two digits: 7 becomes
    // "07". The same two digits end the command.
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(7);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("UscitaDin"))->text(), QStringLiteral("07"));
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    // A second click in the same mode: the new exit goes out alone, without another U000 before
    // it.
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(12);
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(form.Mode(), 1);
    Control<QSpinBox>(form, QStringLiteral("UpDown2"))->setValue(3);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("UscitaStat"))->text(), QStringLiteral("03"));
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button2")), Qt::LeftButton);
    EXPECT_EQ(form.Mode(), 2);
    Control<QSpinBox>(form, QStringLiteral("UpDown2"))->setValue(30);
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button2")), Qt::LeftButton);
    ASSERT_TRUE(sim.WaitForLines(6, 5000));
    // U000 goes out only where the mode changes. The first click on Button1 gives U000 and U107,
    // the second only U112. Button2 then changes to mode 2, which gives U000 and U203, and its
    // second click gives U230.
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"U000", "U107", "U112", "U000", "U203", "U230"}));
    EXPECT_TRUE(messages.Entries().empty());
}

// The form takes over the new mode whether or not the unit answered, so Mode() tells which button
// was clicked last, not what the unit has confirmed.
TEST_F(TestFormsTest, MagnetModeChangesAlsoWhenTheSendFails)
{
    SimClock clock(sim);
    TTestMagneti form;
    form.Open(&link);
    sim.SetSilent(true);
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button2")), Qt::LeftButton);
    EXPECT_EQ(form.Mode(), 2);
    // Two errors for one click: the mode change sends U000 and then the command with the exit, and
    // each of them fails and reports for itself. The failure of the first does not hold back the
    // second.
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              (std::vector<QString>{QStringLiteral("Il comando U non è andato a buon fine"),
                                    QStringLiteral("Il comando U non è andato a buon fine")}));
}

// ---- empty cups ----

TEST_F(TestFormsTest, EmptyCupsLimitTextAndStartCommand)
{
    // One start of the check: the weight step and the limit set in the form, then the text the
    // form must show and the command it must send.
    struct Case {
        int step;
        int position;  // 0: the text the menu handler sets
        const char* menuText;
        const char* shown;
        const char* sent;
    };
    // The text shows position times step with at least three digits, while the command carries the
    // position itself. With step 5 and position 11 the form shows "055" and sends N011; with step
    // 25 and position 50 it shows "1250" and sends N050. Step 0 shows the plain position, as 7
    // gives "007".
    const Case cases[] = {
        {0, 0, "010", "010", "N010"}, {0, 7, "010", "007", "N007"},  {5, 0, "50", "50", "N010"},
        {5, 11, "50", "055", "N011"}, {5, 100, "50", "500", "N100"}, {25, 50, "250", "1250", "N050"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The log is emptied for each case, because the comparison at the end expects the bytes of
        // this start and stop alone.
        sim.ClearLog();
        TTestTazzeVuote form;
        form.SetWeightStep(c.step);
        form.SetUnitLink(&link);
        form.SetRunning(0);
        // The position must be set before the text, because a change of the spin box rewrites
        // LimiteGr. In the case with step 5 and menu text "50", the other order would leave "050"
        // in the field.
        Control<QSpinBox>(form, "UpDown1")->setValue(10);
        Control<QLineEdit>(form, "LimiteGr")->setText(QString::fromLatin1(c.menuText));
        if (c.position)
            Control<QSpinBox>(form, "UpDown1")->setValue(c.position);
        EXPECT_EQ(Control<QLineEdit>(form, "LimiteGr")->text(), QString::fromLatin1(c.shown));
        QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
        EXPECT_EQ(form.Running(), 1);
        ASSERT_TRUE(Running('N'));
        // Stopped through the link, not the form, so that the check is over before the form goes
        // out of scope and the next case starts its own.
        link->StopEmptyCups();
        EXPECT_EQ(Settled(), std::string(c.sent) + "\r" + kESC);
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(TestFormsTest, EmptyCupsReportsShownPerLineAndRestartSendsEscFirst)
{
    TTestTazzeVuote form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test Tazze Vuote"));
    EXPECT_EQ(Control<QPlainTextEdit>(form, "Memo1")->toPlainText(),
              QStringLiteral("Questa fuzione serve a localizzare Tazze / Carrelli difettosi.\n"
                             "Le tazze che a vuoto si discostano oltre il limite impostato sia in \n"
                             "positivo che in negativo saranno attivate sull'uscita 1"));
    EXPECT_EQ(Control<QLabel>(form, "NTazza1")->text(), QStringLiteral("000"));
    EXPECT_EQ(Control<QLabel>(form, "Valore6")->text(), QStringLiteral("000"));
    form.SetUnitLink(&link);
    // Only the text is set here, the spin box is left alone; the start still has to send N010, as
    // the restart at the end of the test confirms.
    Control<QLineEdit>(form, "LimiteGr")->setText(QStringLiteral("010"));
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Running('N'));

    sim.Procedures().EmitFrames(4);
    // Each record is taken from the link in the order of the frames, so record i can be compared
    // with the text of frame i. In that text, character 1 is the line, 2 to 5 the cup and the rest
    // the signed value.
    for (int i = 1; i <= 4; ++i) {
        const auto record = Next([&] { return link->GetEmptyCupsRecord(); });
        ASSERT_TRUE(record);
        const QString f = Frame('N', "010", i);
        const int multiplier = i <= 2 ? i - 1 : 2;  // 0, 1, then 2
        form.ShowEmptyCupRecord(*record, multiplier);
        const size_t line = size_t(f.mid(1, 1).toInt());
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("NTazza%1").arg(line))->text(), f.mid(2, 4)) << i;
        // The sign stays out of the multiplication. Only the digits after it are scaled and
        // widened to four, so "-012" times 2 reads "-0024". With multiplier 0 or 1 the value
        // appears just as it was received, with three digits.
        const QString value = f.mid(6);
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Valore%1").arg(line))->text(),
                  multiplier > 1 ? value.left(1) + Scaled(value.mid(1), 2) : value)
            << i;
    }

    // "Inizio" again: the check ends, then starts anew.
    sim.ClearLog();
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Running('N'));
    // The running check is stopped before the new command leaves: the ESC stands in front of N010.
    // In the other order the ESC would end the check just started.
    EXPECT_EQ(Settled(), kESC + "N010\r");
    EXPECT_TRUE(messages.Entries().empty());
}

// Works on hand-made records without starting the unit, which allows values and line numbers that
// the frames of the run above need not contain.
TEST_F(TestFormsTest, EmptyCupRecordsOfOtherLinesAndScaling)
{
    TTestTazzeVuote form;
    // The fields are line, cup, one that stays empty here, and value. With multiplier 5 the value
    // "-012" becomes "-0060", and with 1 it goes back to the received text.
    rcCOntrolloTazzeVuote record{QStringLiteral("3"), QStringLiteral("0042"), QString(), QStringLiteral("-012")};
    form.ShowEmptyCupRecord(record, 5);
    EXPECT_EQ(Control<QLabel>(form, "NTazza3")->text(), QStringLiteral("0042"));
    EXPECT_EQ(Control<QLabel>(form, "Valore3")->text(), QStringLiteral("-0060"));
    form.ShowEmptyCupRecord(record, 1);
    EXPECT_EQ(Control<QLabel>(form, "Valore3")->text(), QStringLiteral("-012"));
    for (const char* line : {"0", "7", ""}) {
        form.ShowEmptyCupRecord({QString::fromLatin1(line), QStringLiteral("0099"), QString(), QStringLiteral("+001")},
                                1);
        for (size_t i = 1; i <= 6; ++i)
            EXPECT_NE(Control<QLabel>(form, QStringLiteral("NTazza%1").arg(i))->text(), QStringLiteral("0099")) << line;
    }
}

TEST_F(TestFormsTest, EmptyCupsFailedStartLeavesTheFormNotRunning)
{
    SimClock clock(sim);
    TTestTazzeVuote form;
    form.SetUnitLink(&link);
    Control<QLineEdit>(form, "LimiteGr")->setText(QStringLiteral("010"));
    sim.SetSilent(true);
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    // Without an answer the form must go back to not running and the link must keep no reader. The
    // user gets exactly one message for the failed start.
    EXPECT_EQ(form.Running(), 0);
    EXPECT_FALSE(link->ReaderRunning());
    EXPECT_EQ(
        messages.Texts(MessageKind::Error),
        std::vector<QString>{QStringLiteral("Il comando di controllo tazze vuote non è stato inviato correttamente")});
}

// ---- line calibration ----

TEST_F(TestFormsTest, LineCalibrationTexts)
{
    TCalibrazione_Linee form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Calibrazione Linee"));
    EXPECT_EQ(Control<QPushButton>(form, "Button1")->text(), QStringLiteral("Inizia"));
    EXPECT_EQ(Control<QPushButton>(form, "Button2")->text(), QStringLiteral("Fine"));
    // The "&" that marks the shortcut key is part of the button's text in Qt, so it is taken out
    // before the comparison.
    EXPECT_EQ(Control<QPushButton>(form, "Button3")->text().remove(QLatin1Char('&')), QStringLiteral("Salva"));
    EXPECT_EQ(Control<QGroupBox>(form, "GroupBox1")->title(), QStringLiteral("Correzione errori"));
    const char* captions[] = {"+5gr", "+1gr", "-1gr", "-5gr"};
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(Control<QPushButton>(form, QStringLiteral("BitBtn%1").arg(i))->text(),
                  QString::fromLatin1(captions[i - 1]));
    // The fixed captions are looked up by text among all labels of the form, so the test does not
    // depend on their object names or their order.
    QStringList texts;
    for (QLabel* label : form.findChildren<QLabel*>())
        texts << label->text();
    for (const QString& text : {QStringLiteral("Peso Campione"), QStringLiteral("Linea"), QStringLiteral("- N° -"),
                                QStringLiteral("- KAPPA -"), QStringLiteral("Peso"), QStringLiteral("Sovrapeso"),
                                QStringLiteral("Sottopeso"), QStringLiteral("6")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    QStringList titles;
    for (QGroupBox* box : form.findChildren<QGroupBox*>())
        titles << box->title();
    EXPECT_TRUE(titles.contains(QStringLiteral("Procedura Automatica")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Procedura Manuale")));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(form.findChild<QLineEdit*>(QStringLiteral("Kappa%1").arg(i)));
        EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("NPass%1").arg(i)));
        EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("Peso%1").arg(i)));
    }
}

TEST_F(TestFormsTest, LineCalibrationSampleWeightRangeAndRounding)
{
    // One click on "Inizia" with a typed sample weight: what the field shows afterwards, and the
    // command that leaves, if there is one.
    struct Case {
        int step;
        const char* typed;
        const char* shown;
        const char* sent;  // nullptr: nothing sent
    };
    // The weight is first rounded down to a multiple of the step, then checked against 150 to
    // 4999. With step 10, "205" becomes " 200" and is sent as P0200. With step 100, "199" becomes
    // " 100" and is refused, although 199 itself lies in the range. With step 0 or 1 the text
    // stays as typed, without padding.
    const Case cases[] = {
        {10, "205", " 200", "P0200"}, {0, "149", "149", nullptr},   {1, "150", "150", "P0150"},
        {0, "4999", "4999", "P4999"}, {0, "5000", "5000", nullptr}, {100, "199", " 100", nullptr},
        {0, "abc", "abc", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        sim.ClearLog();
        TCalibrazione_Linee form;
        form.SetUnitLink(&link);
        form.SetWeightStep(c.step);
        Control<QLineEdit>(form, "PesoCamp")->setText(QString::fromLatin1(c.typed));
        QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
        EXPECT_EQ(Control<QLineEdit>(form, "PesoCamp")->text(), QString::fromLatin1(c.shown));
        // The animation runs only during a calibration, so it tells whether the click has started
        // one.
        EXPECT_EQ(Control<TAnimate>(form, "Animate1")->Active(), c.sent != nullptr);
        if (c.sent) {
            ASSERT_TRUE(Running('P'));
            // "Fine" ends the run within the case; the next case brings a new form but uses the
            // same link.
            QTest::mouseClick(Control<QPushButton>(form, "Button2"), Qt::LeftButton);
            EXPECT_EQ(Settled(), std::string(c.sent) + "\r" + kESC);
        } else {
            EXPECT_EQ(Settled(), "");
        }
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(TestFormsTest, LineCalibrationRunShowsRecordsAndFineSendsEsc)
{
    TCalibrazione_Linee form;
    form.SetUnitLink(&link);
    // Element 0 is a filler: the Kappa of line n stands at index n. The fields are padded with
    // blanks to four characters, so 950 shows as " 950".
    form.FillKappa({0, 1000, 950, 1020, 1000, 1000, 1000});
    EXPECT_EQ(Control<QLineEdit>(form, "Kappa2")->text(), QStringLiteral(" 950"));
    Control<QLineEdit>(form, "PesoCamp")->setText(QStringLiteral("200"));
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);  // already running: no second start
    ASSERT_TRUE(Running('P'));
    EXPECT_TRUE(Control<TAnimate>(form, "Animate1")->Active());
    // During a run, saving, the Kappa fields and the correction buttons are locked, since incoming
    // records write to the Kappa fields. "Inizia", "Fine" and the sample weight stay enabled.
    EXPECT_FALSE(Control<QPushButton>(form, "Button3")->isEnabled());
    EXPECT_FALSE(Control<QLineEdit>(form, "Kappa1")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(form, "BitBtn4")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "Button1")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "Button2")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(form, "PesoCamp")->isEnabled());

    sim.Procedures().EmitFrames(9);
    for (int i = 1; i <= 9; ++i) {
        const auto record = Next([&] { return link->GetCalibrationRecord(); });
        ASSERT_TRUE(record);
        const QString f = Frame('P', "0200", i);
        // Takes the records through multipliers 1, 2 and 0 in turn, so that 0 and 1 are both seen
        // to leave the weight unscaled.
        const int multiplier = i % 3;  // 1, 2, 0, ...
        form.ShowCalibrationRecord(*record, multiplier);
        const int line = f.mid(1, 1).toInt();
        // A frame may carry a line that has no controls. Its record is still passed to the form
        // above, but there is no label to compare it with.
        if (line < 1 || line > 6)
            continue;
        const auto n = size_t(line);
        // In a calibration frame characters 2 to 5 are the count, 6 to 9 the Kappa and 10 to 13
        // the weight. Only the weight is scaled: "0205" shows as " 205" unscaled and as "0410"
        // with multiplier 2.
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("NPass%1").arg(n))->text(), Width4(f.mid(2, 4))) << i;
        EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Kappa%1").arg(n))->text(), Width4(f.mid(6, 4))) << i;
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Peso%1").arg(n))->text(),
                  multiplier > 1 ? Scaled(f.mid(10, 4), multiplier) : Width4(f.mid(10, 4)))
            << i;
    }

    QTest::mouseClick(Control<QPushButton>(form, "Button2"), Qt::LeftButton);
    // The calibration thread must be gone when the click returns, not at some later moment.
    EXPECT_FALSE(cQZ98TestAccess::CalibrationThread(*link));
    // A single P0200 also proves that the second click on "Inizia" was ignored.
    EXPECT_EQ(Settled(), "P0200\r" + kESC);
    EXPECT_FALSE(Control<TAnimate>(form, "Animate1")->Active());
    EXPECT_TRUE(Control<QPushButton>(form, "Button3")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(form, "Kappa6")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(form, "BitBtn1")->isEnabled());
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(TestFormsTest, LineCalibrationRecordsThatShowNothing)
{
    TCalibrazione_Linee form;
    // Every Kappa starts at 1000, so a rejected record that still got through would be seen as
    // 0999 or 999.
    form.FillKappa({0, 1000, 1000, 1000, 1000, 1000, 1000});
    for (const rcCalibrazioneLinee& record :
         {rcCalibrazioneLinee{"7", "0001", "0999", "0200"}, rcCalibrazioneLinee{"0", "0001", "0999", "0200"},
          rcCalibrazioneLinee{"x", "0001", "0999", "0200"}, rcCalibrazioneLinee{"3", "00x1", "0999", "0200"}}) {
        form.ShowCalibrationRecord(record, 2);
        for (size_t i = 1; i <= 6; ++i) {
            EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Kappa%1").arg(i))->text(), QStringLiteral("1000"));
            EXPECT_TRUE(Control<QLabel>(form, QStringLiteral("NPass%1").arg(i))->text().isEmpty());
        }
    }
    form.ShowCalibrationRecord({"6", "0012", "0987", "0205"}, 0);
    EXPECT_EQ(Control<QLabel>(form, "NPass6")->text(), QStringLiteral("  12"));
    EXPECT_EQ(Control<QLineEdit>(form, "Kappa6")->text(), QStringLiteral(" 987"));
    EXPECT_EQ(Control<QLabel>(form, "Peso6")->text(), QStringLiteral(" 205"));
}

// Closing the form must end the run just as "Fine" does, otherwise the unit would go on
// calibrating with no form to show its records.
TEST_F(TestFormsTest, LineCalibrationClosingDuringARunSendsEsc)
{
    TCalibrazione_Linee form;
    form.SetUnitLink(&link);
    Control<QLineEdit>(form, "PesoCamp")->setText(QStringLiteral("1000"));
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    ASSERT_TRUE(Running('P'));
    form.reject();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(cQZ98TestAccess::CalibrationThread(*link));
    EXPECT_EQ(Settled(), "P1000\r" + kESC);
    EXPECT_FALSE(Control<TAnimate>(form, "Animate1")->Active());
    EXPECT_TRUE(Control<QPushButton>(form, "Button3")->isEnabled());

    // Closing when idle sends nothing; "Salva" closes with OK.
    sim.ClearLog();
    // The form was already closed by reject, so its result must change from Rejected to Accepted
    // here. The log was emptied first, so the ESC of the finished run cannot hide a second one.
    QTest::mouseClick(Control<QPushButton>(form, "Button3"), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Settled(), "");
}

TEST_F(TestFormsTest, LineCalibrationFailedStartLeavesTheFormIdle)
{
    SimClock clock(sim);
    TCalibrazione_Linee form;
    form.SetUnitLink(&link);
    Control<QLineEdit>(form, "PesoCamp")->setText(QStringLiteral("200"));
    sim.SetSilent(true);
    QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
    // The controls locked for a run must be free again after a failed start, or the user could
    // neither save nor edit the Kappa values.
    EXPECT_FALSE(Control<TAnimate>(form, "Animate1")->Active());
    EXPECT_TRUE(Control<QPushButton>(form, "Button3")->isEnabled());
    EXPECT_TRUE(Control<QLineEdit>(form, "Kappa1")->isEnabled());
    EXPECT_FALSE(link->ReaderRunning());
    EXPECT_EQ(
        messages.Texts(MessageKind::Error),
        std::vector<QString>{QStringLiteral("Il comando di calibrazione linee non è stato inviato correttamente")});
    // "Fine" then sends no stop.
    sim.SetSilent(false);
    QTest::mouseClick(Control<QPushButton>(form, "Button2"), Qt::LeftButton);
    // The log was not emptied and may still hold the unanswered start command, so only the absence
    // of an ESC is checked.
    EXPECT_EQ(Settled().find(kESC), std::string::npos);
}

// The correction buttons work on the Kappa texts alone, so this test needs neither a link nor the
// simulated unit.
TEST(LineCalibration, CorrectionButtons)
{
    struct Case {
        int button;
        const char* before;
        const char* after;
    };
    // Button 1 adds 50 only below 1100: 1099 becomes 1149, while 1100 stays. Button 4 takes off 50
    // only above 700: 701 becomes 651, while 700 stays. Buttons 2 and 3 move by 20, so 1000
    // becomes 980 with button 3. An empty or unreadable text counts as 0, from which button 2
    // makes 20 and button 3 leaves 0.
    const Case cases[] = {
        {1, "1099", "1149"}, {1, "1100", "1100"}, {4, " 701", " 651"}, {4, " 700", " 700"},
        {2, "", "  20"},     {3, "1000", " 980"}, {2, "abc", "  20"},  {3, "", "   0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + c.before);
        TCalibrazione_Linee form;
        // All six fields get the same text because one click corrects every line, and the loop
        // after the click expects the same result in each.
        for (size_t i = 1; i <= 6; ++i)
            Control<QLineEdit>(form, QStringLiteral("Kappa%1").arg(i))->setText(QString::fromLatin1(c.before));
        QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("BitBtn%1").arg(size_t(c.button))), Qt::LeftButton);
        for (size_t i = 1; i <= 6; ++i)
            EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Kappa%1").arg(i))->text(), QString::fromLatin1(c.after));
    }
}

TEST(LineCalibration, StoredAndSentKappaAreTheSameValidatedValues)
{
    TCalibrazione_Linee form;
    form.FillKappa({0, 1000, 950, 1020, 1000, 1000, 1000});
    // The array starts with the values 1 to 6, so that each value read from the form is seen to
    // replace one. Element 0 belongs to no line and stays 0.
    std::array<int, 7> kappa{0, 1, 2, 3, 4, 5, 6};
    form.ReadKappa(kappa);
    EXPECT_EQ(kappa, (std::array<int, 7>{0, 1000, 950, 1020, 1000, 1000, 1000}));
    EXPECT_EQ(TCalibrazione_Linee::KappaString(kappa), QStringLiteral("100009501020100010001000"));

    // Texts that are not a Kappa of four digits keep the stored value, and the string carries it.
    Control<QLineEdit>(form, "Kappa2")->setText(QStringLiteral("9x0"));
    Control<QLineEdit>(form, "Kappa4")->setText(QStringLiteral("12345"));
    Control<QLineEdit>(form, "Kappa5")->setText(QStringLiteral("-20"));
    Control<QLineEdit>(form, "Kappa6")->setText(QStringLiteral(" 987"));
    form.ReadKappa(kappa);
    EXPECT_EQ(kappa, (std::array<int, 7>{0, 1000, 950, 1020, 1000, 1000, 987}));
    EXPECT_EQ(TCalibrazione_Linee::KappaString(kappa), QStringLiteral("100009501020100010000987"));
}

// ---- cells, stored weights, encoder ----

TEST_F(TestFormsTest, CellReadingsShownScaledAboveMultiplierOne)
{
    TTestCelle form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test Celle"));
    // The names are written out here instead of going through Cell, so the check does not rest on
    // the helper's own rule for upper and lower case.
    const char* names[] = {"Cella1", "Cella2", "Cella3", "Cella4", "cella5", "cella6"};
    for (size_t i = 1; i <= 6; ++i) {
        EXPECT_NE(form.findChild<QLabel*>(QString::fromLatin1(names[i - 1])), nullptr);
        EXPECT_EQ(Cell(form, i)->text(), QStringLiteral("0000"));
    }
    sim.Procedures().SetCells({12, 300, 7, 4444, 0, 9999});
    rcTestCelle cells;
    ASSERT_TRUE(link->RequestCells(QStringLiteral("Q"), cQZ98::kCellReply));
    link->GetCells(cells);
    // Multipliers 0 and 1 both mean no scaling; 0 must not turn the readings into zeros.
    for (int multiplier : {0, 1}) {
        form.ShowCells(cells, multiplier);
        const char* want[] = {"0012", "0300", "0007", "4444", "0000", "9999"};
        for (size_t i = 1; i <= 6; ++i)
            EXPECT_EQ(Cell(form, i)->text(), QString::fromLatin1(want[i - 1])) << multiplier;
    }
    form.ShowCells(cells, 2);
    // Scaled readings keep at least four digits and are never cut: 12 gives "0024" and 9999 gives
    // "19998".
    const char* twice[] = {"0024", "0600", "0014", "8888", "0000", "19998"};
    for (size_t i = 1; i <= 6; ++i)
        EXPECT_EQ(Cell(form, i)->text(), QString::fromLatin1(twice[i - 1]));

    // A reply of the wrong length: false, and the form keeps its texts.
    sim.Procedures().SetCells({1, 1, 1, 1, 1, 1});
    sim.Procedures().WrongLengthCellReply(20);
    // The readings may be fetched and shown only after a successful request. If the refused reply
    // got through, cell 1 would read "0002" instead of "0024".
    if (link->RequestCells(QStringLiteral("Q"), cQZ98::kCellReply)) {
        link->GetCells(cells);
        form.ShowCells(cells, 2);
    }
    EXPECT_EQ(Cell(form, 1)->text(), QStringLiteral("0024"));
    // One Q for each request: the reply of the wrong length does not make the link ask again.
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"Q", "Q"}));
}

TEST_F(TestFormsTest, StoredTestShowsEachLineAndKeepsTheTareOnAZeroTare)
{
    TTestMem form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TEST NETTO MEMORIZZATO"));
    QStringList texts;
    for (QLabel* label : form.findChildren<QLabel*>())
        texts << label->text();
    for (const char* text : {"N. TAZZA", "TARA", "NETTO", "1", "6"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    const char* cups[] = {"Ntazza1", "Ntazza2", "Ntazza3", "Ntazza4", "NTazza5", "NTazza6"};
    for (size_t i = 1; i <= 6; ++i)
        EXPECT_NE(form.findChild<QLabel*>(QString::fromLatin1(cups[i - 1])), nullptr);

    // The tares asked before the start: blank-padded, times the multiplier above 0.
    sim.Procedures().SetCellTares({12, 0, 7, 300, 0, 44});
    ASSERT_TRUE(link->RequestCells(QStringLiteral("R"), cQZ98::kCellReply));
    rcTestCelle tares;
    link->GetCells(tares);
    // Unlike the cell readings, these tares are padded with blanks even when scaled: 12 times 5
    // shows as "  60". Multiplier 0 leaves them as they are.
    form.ShowTares(tares, 0);
    EXPECT_EQ(Stored(form, "Tara", 1)->text(), QStringLiteral("  12"));
    EXPECT_EQ(Stored(form, "Tara", 2)->text(), QStringLiteral("   0"));
    form.ShowTares(tares, 5);
    EXPECT_EQ(Stored(form, "Tara", 1)->text(), QStringLiteral("  60"));
    EXPECT_EQ(Stored(form, "Tara", 4)->text(), QStringLiteral("1500"));
    form.ClearTares();
    EXPECT_EQ(Stored(form, "Tara", 4)->text(), QStringLiteral("0000"));

    ASSERT_TRUE(link->StartStoredTest(cQZ98::kStoredTestReply));
    ASSERT_TRUE(Running('S'));
    sim.Procedures().EmitFrames(6);
    // The link keeps the latest record of each line and reading does not use it up, so the six
    // frames sent once serve both passes.
    for (int multiplier : {1, 2}) {
        for (int i = 1; i <= 6; ++i) {
            const QString f = Frame('S', "", i);
            rcTestMemorizzato line;
            // The frames arrive in the background, so each line is polled until its net weight
            // matches the frame; reading at once could return a line not yet filled.
            ASSERT_TRUE(WaitUntil([&] {
                link->GetStoredLine(i, line);
                return line.Netto == Width4(f.mid(10, 4));
            })) << i;
            form.ShowStoredLine(i, line, multiplier);
            const auto n = size_t(i);
            EXPECT_EQ(Cup(form, n)->text(), Width4(f.mid(2, 4)));
            const QString tare = multiplier > 1 ? Scaled(f.mid(6, 4), 2) : Width4(f.mid(6, 4));
            // A zero tare leaves the label as it was, so the frame's tare can be expected there
            // only when it is not zero.
            if (line.Tara != QStringLiteral("   0")) {
                EXPECT_EQ(Stored(form, "Tara", n)->text(), tare) << i;
            }
            EXPECT_EQ(Stored(form, "Netto", n)->text(), multiplier > 1 ? Scaled(f.mid(10, 4), 2) : Width4(f.mid(10, 4)))
                << i;
        }
    }
    EXPECT_TRUE(link->StopStoredTest());
    // The stop of the stored test is an ESC followed by "\r", unlike the bare ESC that ends the
    // empty cup check, the calibration and the encoder test.
    EXPECT_EQ(Settled(), "R\rS\r" + kESC + "\r");

    // A zero tare keeps the tare shown; cup and net change.
    Stored(form, "Tara", 3)->setText(QStringLiteral("0040"));
    form.ShowStoredLine(
        3, {QStringLiteral("3"), QStringLiteral("  17"), QStringLiteral("   0"), QStringLiteral(" 250")}, 2);
    EXPECT_EQ(Stored(form, "Tara", 3)->text(), QStringLiteral("0040"));
    EXPECT_EQ(Cup(form, 3)->text(), QStringLiteral("  17"));
    EXPECT_EQ(Stored(form, "Netto", 3)->text(), QStringLiteral("0500"));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(TestFormsTest, EncoderValuesShownUnscaled)
{
    TTestEncoder form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test Encoder"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("NGiro"))->text(), QStringLiteral("000"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Errore5"))->text(), QStringLiteral("0000"));
    QStringList texts;
    for (QLabel* label : form.findChildren<QLabel*>())
        texts << label->text();
    for (const char* text : {"N. Giro", "Valore", "Ultimo Errore", "Penultimo Errore", "Terzultimo Errore",
                             "Quartultimo Errore", "Quintultimo Errore"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    // Clear leaves the labels empty and does not bring back the zeros shown when the form is
    // created.
    form.Clear();
    EXPECT_TRUE(Control<QLabel>(form, QStringLiteral("NGiro"))->text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(form, QStringLiteral("Valore"))->text().isEmpty());
    EXPECT_TRUE(Control<QLabel>(form, QStringLiteral("Errore3"))->text().isEmpty());

    ASSERT_TRUE(link->StartEncoderTest(cQZ98::kEncoderReply));
    ASSERT_TRUE(Running('T'));
    sim.Procedures().EmitFrames(2);
    rcTestEncoder values;
    // Only the latest values are kept, so the test waits for turn 2; stopping at the first values
    // to arrive could compare turn 1 with the second frame.
    ASSERT_TRUE(WaitUntil([&] {
        link->GetEncoderValues(values);
        return values.NGiro == QStringLiteral("   2");
    }));
    form.ShowEncoder(values);
    const QString f = Frame('T', "", 2);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("NGiro"))->text(), QStringLiteral("   2"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Valore"))->text(), Width4(f.mid(4, 4)));
    // The value stands at characters 4 to 7 of the frame and the five errors follow in groups of
    // four: error 1 starts at 8, error 5 at 24.
    for (size_t e = 1; e <= 5; ++e)
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Errore%1").arg(e))->text(), Width4(f.mid(4 + 4 * int(e), 4)))
            << e;
    EXPECT_TRUE(link->StopEncoderTest());
    EXPECT_EQ(Settled(), "T\r" + kESC);
}

// ---- grade check ----

TEST_F(TestFormsTest, GradeCheckUpDownsAndCommand)
{
    TContrCal form;
    QStringList texts;
    for (QLabel* label : form.findChildren<QLabel*>())
        texts << label->text();
    for (const char* text : {"Numero Calibro :", "Numero Uscita :", "Numero Pezzi :", "Peso"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    // Indexed by grade, so element 0 stays null and the callback below must be asked only for
    // grades 1 to 15. The labels have no parent; the vector owns them and keeps the pointers
    // valid.
    std::array<QLabel*, 16> grades{};
    std::vector<std::unique_ptr<QLabel>> owned;
    for (size_t g = 1; g <= 15; ++g) {
        owned.push_back(std::make_unique<QLabel>(QStringLiteral("%1 - %2").arg(g * 10).arg(g * 10 + 9)));
        grades[g] = owned.back().get();
    }
    form.SetGradeWeights([&grades](int grade) { return grades[size_t(grade)]->text(); });
    form.SetUnitLink(&link);
    // Indexed by exit number, with only exit 5 in use.
    std::array<bool, 17> exitsInUse{};
    exitsInUse[5] = true;

    // As the menu handler opens it.
    form.Fill(30, exitsInUse);
    // Clicked with nothing changed after Fill: grade 1, exit 1 and 10 pieces give I, "01", "01"
    // and "0010".
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);

    Control<QSpinBox>(form, QStringLiteral("UpDown_Cal"))->setValue(12);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Cal"))->text(), QStringLiteral("12"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Peso"))->text(), QStringLiteral("120 - 129"));
    Control<QSpinBox>(form, QStringLiteral("UpDown_Cal"))->setValue(13);  // stops at 12
    EXPECT_EQ(Control<QSpinBox>(form, QStringLiteral("UpDown_Cal"))->value(), 12);
    Control<QSpinBox>(form, QStringLiteral("UpDown_Usc"))->setValue(5);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Usc"))->text(), QStringLiteral(" 5"));
    // An exit in use is shown white on red. Exit 30, set further down, lies beyond the 17 entries
    // of exitsInUse and gets the white background of an exit not in use.
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Usc"))->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Usc"))->palette().color(QPalette::WindowText),
              QColor(Qt::white));
    Control<QSpinBox>(form, QStringLiteral("UpDown_Usc"))->setValue(30);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Usc"))->palette().color(QPalette::Window), QColor(Qt::white));
    // The number of pieces stops at 3000, which still fits the four digits it has in the command.
    // The second command is therefore I, "12", "30" and "3000".
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(3001);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Pezzi"))->text(), QStringLiteral("3000"));
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);

    ASSERT_TRUE(sim.WaitForLines(2, 5000));
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"I01010010", "I12303000"}));
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Messaggio inviato!"), QStringLiteral("Messaggio inviato!")}));
}

}  // namespace
