// The service tools through the whole console: each menu command owns the loop mode while its
// form is shown, the loop fills the form from the simulated unit, and polling comes back after.
#include "FormControl.h"
#include "SimClock.h"
#include "SimLink.h"
#include "TMainTestAccess.h"
#include "UnitOnFixture.h"
#include "platform/ModalForm.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TContrCal.h"
#include "setup/TTestCelle.h"
#include "setup/TTestEncoder.h"
#include "setup/TTestMagneti.h"
#include "setup/TTestMem.h"
#include "setup/TTestTazzeVuote.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <functional>

namespace {

// Adds nothing to UnitOnFixture beyond the suite's name. In each test the handler given to
// SetModalHandler stands in for the operator: the checks on an open form have to be made inside
// it, and the form's life ends when it returns.
class TestDisplays : public UnitOnFixture {};

TEST_F(TestDisplays, UnitOffShowsTheBoxAndKeepsPolling)
{
    // The fixture's unit counts as on, so the flag is taken away before a command is triggered.
    TMainTestAccess::SetControlUnitOn(*main, false);
    bool shown = false;
    SetModalHandler([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    const QString off = QStringLiteral("La centralina è spenta, accenderla per favore!");
    for (const char* item : {"ControlloCELLE1", "Memorizzato1", "Encoder1", "Controllo1"}) {
        // Cleared at each pass, so that the comparison below proves exactly one box for this
        // command and not a leftover of the previous one.
        messages.Clear();
        main->Item(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{off});
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    }
    // These three ask a question before they look at the unit, so a yes is queued for each;
    // without it the error box would not be reached.
    for (const char* item : {"Calibrazione1", "TestMagneti1", "ControlloTazze1"}) {
        messages.Clear();
        messages.AnswerNext(true);
        main->Item(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>{off});
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    }
    EXPECT_FALSE(shown);
    // No command line may have reached the unit from the seven refused commands.
    EXPECT_TRUE(sim.Lines().empty());
    const QStringList log = LogTexts();
    // The start of the calibration is logged before the unit is found off, and its end is logged
    // only for a run that took place. Hence one text is there and the other is not.
    EXPECT_TRUE(log.contains(QStringLiteral("iniz calibrazione")));
    EXPECT_FALSE(log.contains(QStringLiteral("fine calibrazione")));
}

TEST_F(TestDisplays, CellTestShowsScaledCellsAndNoPollWhileOpen)
{
    // Raw cell values are multiplied by 2 and padded with zeros to four digits: 12 gives 0024,
    // 4444 gives 8888 and 9 gives 0018. Cells are numbered from 1, so CellText(4) is the fourth
    // value of the list.
    EditSettings(*main, [](TMainSettings& s) { s.WeightMultiplier = 2; });
    sim.Procedures().SetCells({12, 300, 7, 4444, 0, 9});
    SetModalHandler([&](QDialog& form) {
        EXPECT_EQ(&form, TMainTestAccess::Forms(*main).TestCelle);
        EXPECT_EQ(main->Link().LoopMode, LoopMode::CellTest);
        Ticks(15);
        EXPECT_EQ(TMainTestAccess::Forms(*main).TestCelle->CellText(1), QStringLiteral("0024"));
        EXPECT_EQ(TMainTestAccess::Forms(*main).TestCelle->CellText(4), QStringLiteral("8888"));
        EXPECT_EQ(TMainTestAccess::Forms(*main).TestCelle->CellText(6), QStringLiteral("0018"));
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("ControlloCELLE1"))->trigger();
    // While the form was open the loop sent one Q for each of the 15 ticks and no A, which is the
    // poll. The first A comes only with the NextPoll below, once the mode is Poll again.
    EXPECT_EQ(Count("A"), 0u);
    EXPECT_EQ(Count("Q"), 15u);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    NextPoll();
    EXPECT_EQ(Count("A"), 1u);
}

TEST_F(TestDisplays, StoredTestShowsTaresAndLinesThenStops)
{
    // The first tare, 12, is shown as 12 * 5 = 60. Tares are padded with blanks to four
    // characters, unlike the net weights below, which are padded with zeros.
    EditSettings(*main, [](TMainSettings& s) { s.WeightMultiplier = 5; });
    sim.Procedures().SetCellTares({12, 0, 7, 300, 0, 44});
    SetModalHandler([&](QDialog&) {
        EXPECT_EQ(main->Link().LoopMode, LoopMode::StoredTest);
        TTestMem& form = *TMainTestAccess::Forms(*main).TestMem;
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Tara1"))->text(), QStringLiteral("  60"));
        // The expected text is taken from the simulator's own sixth frame: four digits from
        // position 10, times the multiplier 5. A field of 0031 would have to appear as 0155.
        // TickUntil is needed because the form is filled by the loop's ticks, not by EmitFrames
        // itself.
        sim.Procedures().EmitFrames(6);
        const QString f = QString::fromStdString(sim.Procedures().Frame('S', "", 6));
        const QString net = QStringLiteral("%1").arg(f.mid(10, 4).toInt() * 5, 4, 10, QLatin1Char('0'));
        EXPECT_TRUE(TickUntil([&] { return form.NetText(6) == net; })) << net.toStdString();
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Memorizzato1"))->trigger();
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    // The whole exchange in order: R, then S, then the closing Esc, here followed by a carriage
    // return.
    EXPECT_EQ(SettledBytes(sim), "R\rS\r\x1b\r");
    // No box of any kind belongs to a good run, so whatever was shown is reported as a failure
    // with its text.
    for (const auto& e : messages.Entries())
        ADD_FAILURE() << e.text.toStdString();
}

TEST_F(TestDisplays, FailedStoredAndEncoderStartsShowNoForm)
{
    bool shown = false;
    SetModalHandler([&](QDialog&) {
        shown = true;
        return int(QDialog::Rejected);
    });
    SimClock clock(sim);
    // A unit that is on but never answers makes both starts fail, which is a different road from
    // the unit being off.
    sim.SetSilent(true);
    main->Item(QStringLiteral("Memorizzato1"))->trigger();
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    const std::vector<QString> errors = messages.Texts(MessageKind::Error);
    // Guards the back() below, which needs at least one entry. Only the last error is compared, as
    // others may come before it.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), QStringLiteral("Termine Memorizzato non accettato!"));
    messages.Clear();
    main->Item(QStringLiteral("Encoder1"))->trigger();
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_FALSE(shown);
    // A failed start must not leave the link's reader running.
    EXPECT_FALSE(main->UnitLink()->ReaderRunning());
}

TEST_F(TestDisplays, LineCalibrationRunStoresAndSendsTheUnitsKappa)
{
    EditSettings(*main, [](TMainSettings& s) { s.WeightMultiplier = 2; });
    TMainTestAccess::Forms(*main).Calibrazione_Linee->SetWeightStep(2);
    // Index 0 is a filler: lines count from 1 to 6, here and in the loop over the stored values.
    TMainTestAccess::State(*main).Machine.LineKappa = {0, 1000, 1000, 1000, 1000, 1000, 1000};
    messages.AnswerNext(true);
    SetModalHandler([&](QDialog&) {
        EXPECT_EQ(main->Link().LoopMode, LoopMode::LineCalibration);
        TCalibrazione_Linee& form = *TMainTestAccess::Forms(*main).Calibrazione_Linee;
        EXPECT_EQ(Control<QLineEdit>(form, "Kappa1")->text(), QStringLiteral("1000"));
        // 205 is not a multiple of the weight step 2, so 204 is what goes out, as P0204. The
        // weight is sent in full, not divided by the step.
        Control<QLineEdit>(form, "PesoCamp")->setText(QStringLiteral("205"));
        QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
        // The unit has to be in its P procedure before frames are asked of it.
        EXPECT_TRUE(UnitRuns('P'));
        sim.Procedures().EmitFrames(6);
        // In this frame the line number is the digit at position 1, the kappa the four from 6 and
        // the weight the four from 10. The kappa is shown as received, padded with blanks; the
        // weight is doubled and padded with zeros.
        const QString f = QString::fromStdString(sim.Procedures().Frame('P', "0204", 6));
        const size_t line = size_t(f.mid(1, 1).toInt());
        const QString kappa = QStringLiteral("%1").arg(f.mid(6, 4).toInt(), 4);
        EXPECT_TRUE(
            TickUntil([&] { return Control<QLineEdit>(form, QStringLiteral("Kappa%1").arg(line))->text() == kappa; }));
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Peso%1").arg(line))->text(),
                  QStringLiteral("%1").arg(f.mid(10, 4).toInt() * 2, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(Count("A"), 0u);
        QTest::mouseClick(Control<QPushButton>(form, "Button2"), Qt::LeftButton);
        return int(QDialog::Accepted);
    });
    main->Item(QStringLiteral("Calibrazione1"))->trigger();
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    const auto& stored = TMainTestAccess::State(*main).Machine.LineKappa;
    const TCalibrazione_Linee& form = *TMainTestAccess::Forms(*main).Calibrazione_Linee;
    // The fields are trimmed because a kappa of fewer than four digits carries leading blanks.
    for (size_t i = 1; i <= 6; ++i)
        EXPECT_EQ(stored[i], Control<QLineEdit>(form, QStringLiteral("Kappa%1").arg(i))->text().trimmed().toInt()) << i;
    EXPECT_EQ(main->Link().KappaString, TCalibrazione_Linee::KappaString(stored));
    // Six lines of four characters each.
    EXPECT_EQ(main->Link().KappaString.size(), 24);
    // Either flag will do: both mean that the new values still wait to go to the unit.
    EXPECT_TRUE(main->Link().KappaSendPending || main->Link().BoardInitPending);
    EXPECT_EQ(sim.Lines().front(), "P0204");
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains(QStringLiteral("iniz calibrazione")));
    EXPECT_TRUE(log.contains(QStringLiteral("fine calibrazione")));
}

TEST_F(TestDisplays, LineCalibrationClosedRestoresTheKappa)
{
    // Two lines differ from 1000, so that a return to one uniform value could not pass for a
    // restore.
    TMainTestAccess::State(*main).Machine.LineKappa = {0, 1000, 950, 1020, 1000, 1000, 1000};
    messages.AnswerNext(true);
    SetModalHandler([&](QDialog&) {
        Control<QPushButton>(*TMainTestAccess::Forms(*main).Calibrazione_Linee, "BitBtn1")->click();
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Calibrazione1"))->trigger();
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.LineKappa,
              (std::array<int, 7>{0, 1000, 950, 1020, 1000, 1000, 1000}));
    // Closing without storing must queue nothing for the unit.
    EXPECT_FALSE(main->Link().KappaSendPending);
}

TEST_F(TestDisplays, EmptyCupTestShowsReportsAndEndsWithEsc)
{
    EditSettings(*main, [](TMainSettings& s) { s.WeightMultiplier = 5; });
    // The form has its own weight step beside the multiplier in the settings; both are set to 5 so
    // that they agree.
    TMainTestAccess::Forms(*main).TestTazzeVuote->SetWeightStep(5);
    messages.AnswerNext(true);
    SetModalHandler([&](QDialog&) {
        EXPECT_EQ(main->Link().LoopMode, LoopMode::EmptyCupTest);
        TTestTazzeVuote& form = *TMainTestAccess::Forms(*main).TestTazzeVuote;
        EXPECT_EQ(Control<QLineEdit>(form, "LimiteGr")->text(), QStringLiteral("50"));
        QTest::mouseClick(Control<QPushButton>(form, "Button1"), Qt::LeftButton);
        EXPECT_TRUE(UnitRuns('N'));
        sim.Procedures().EmitFrames(1);
        // Position 1 holds the line, 2 to 5 the cup number, shown as text with its leading zeros.
        // The character at 6 is put unchanged before the value, which is the rest of the frame
        // times 5.
        const QString f = QString::fromStdString(sim.Procedures().Frame('N', "010", 1));
        const size_t line = size_t(f.mid(1, 1).toInt());
        EXPECT_TRUE(TickUntil(
            [&] { return Control<QLabel>(form, QStringLiteral("NTazza%1").arg(line))->text() == f.mid(2, 4); }));
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Valore%1").arg(line))->text(),
                  f.mid(6, 1) + QStringLiteral("%1").arg(f.mid(7).toInt() * 5, 4, 10, QLatin1Char('0')));
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("ControlloTazze1"))->trigger();
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    // The limit of 50 goes out divided by the step, 50 / 5 = 10, as N010. The closing Esc has no
    // carriage return here, unlike in the stored test.
    EXPECT_EQ(SettledBytes(sim), "N010\r\x1b");
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains(QStringLiteral("iniz controllo tazze")));
    EXPECT_TRUE(log.contains(QStringLiteral("fine controllo tazze")));
}

TEST_F(TestDisplays, MagnetTestEndsWithU000AndKeepsPolling)
{
    messages.AnswerNext(true);
    SetModalHandler([&](QDialog&) {
        // Unlike the other tools checked here, this one leaves the loop in Poll while its form is
        // open.
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
        Control<QSpinBox>(TMainTestAccess::Forms(*main).TestMagneti, QStringLiteral("UpDown1"))->setValue(7);
        QTest::mouseClick(Control<QPushButton>(TMainTestAccess::Forms(*main).TestMagneti, QStringLiteral("Button1")),
                          Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("TestMagneti1"))->trigger();
    ASSERT_TRUE(sim.WaitForLines(3, 5000));
    // U000 comes before and after the operator's command; the 7 set in UpDown1 is the last digit
    // of U107.
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"U000", "U107", "U000"}));
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("fine test magneti")));
}

TEST_F(TestDisplays, GradeCheckOpensWithItsDefaults)
{
    // Exits are held as two-digit text. This entry is what makes exit 3 count as in use, while
    // exit 4 serves as the counter-example.
    TMainTestAccess::State(*main).Program.GradeExits[5][2] = QStringLiteral("03");
    SetModalHandler([&](QDialog&) {
        TContrCal& form = *TMainTestAccess::Forms(*main).ContrCal;
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Cal"))->text(), QStringLiteral(" 1"));
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Num_Pezzi"))->text(), QStringLiteral("  10"));
        EXPECT_TRUE(form.ExitInUse(3));
        EXPECT_FALSE(form.ExitInUse(4));
        QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Controllo1"))->trigger();
    // The line is awaited first, and the test stops here if it does not come, so the comparison
    // never runs on a list still empty.
    ASSERT_TRUE(sim.WaitForLines(1, 5000));
    EXPECT_EQ(sim.Lines(), (std::vector<std::string>{"I01010010"}));
    EXPECT_EQ(messages.Texts(MessageKind::Information), std::vector<QString>{QStringLiteral("Messaggio inviato!")});
}

}  // namespace
