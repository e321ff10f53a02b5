// The run menu's grade check and the reset of the control unit.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"
#include "platform/ModalForm.h"
#include "setup/TContrCal.h"

#include <QSpinBox>

namespace {

class RunMenuCommands : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        Start();
        // Messages from the start-up are dropped, so the tests count just those of the commands
        // they trigger.
        messages.Clear();
    }
};

TEST_F(RunMenuCommands, GradeCheckWithTheUnitOffOnlySaysSo)
{
    TMainTestAccess::SetControlUnitOn(*main, false);
    int shown = 0;
    // The handler stands in for the operator: it counts the modal forms and closes each as
    // cancelled, so a form opened by mistake would show in the count and not block the test.
    SetModalHandler([&](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Controllo1"))->trigger();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              (std::vector<QString>{QStringLiteral("La centralina è spenta, accenderla per favore!")}));
}

// Two exits lie just inside the limits and two just outside. Exit 7 (grade 3, slot 1) and exit 2
// (grade 12, slot 4) must be flagged; exit 9 (slot 5) and exit 11 (grade 14) must not.
TEST_F(RunMenuCommands, GradeCheckFlagsTheExitsOfTheFirstFourSlotsOfGradesOneToTwelve)
{
    TMainTestAccess::SetControlUnitOn(*main, true);
    TProgramRecord& p = TMainTestAccess::State(*main).Program;
    // All slots are emptied first, so no exit of an earlier program can be flagged.
    for (auto& grade : p.GradeExits)
        grade.fill(QStringLiteral("00"));
    p.GradeExits[3][1] = QStringLiteral("07");
    p.GradeExits[3][5] = QStringLiteral("09");
    p.GradeExits[12][4] = QStringLiteral("02");
    p.GradeExits[14][1] = QStringLiteral("11");
    TMainTestAccess::State(*main).Machine.ExitCount = 30;
    TContrCal& check = *forms->ContrCal;
    // A value other than 1 is left in the field so that the check for 1 below proves that opening
    // the form resets it.
    Control<QSpinBox>(check, QStringLiteral("UpDown_Cal"))->setValue(5);
    bool shown = false;
    SetModalHandler([&](QDialog& form) {
        shown = &form == &check;
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Controllo1"))->trigger();
    EXPECT_TRUE(shown);
    for (int e = 1; e <= 16; ++e)
        EXPECT_EQ(check.ExitInUse(e), e == 7 || e == 2) << "exit " << e;
    // The upper limit of this field follows the machine's exit count of 30 set above, not the 16
    // exits tested for use.
    EXPECT_EQ(Control<QSpinBox>(check, QStringLiteral("UpDown_Usc"))->maximum(), 30);
    EXPECT_EQ(Control<QSpinBox>(check, QStringLiteral("UpDown_Cal"))->maximum(), 12);
    EXPECT_EQ(Control<QSpinBox>(check, QStringLiteral("UpDown1"))->maximum(), 3000);
    EXPECT_EQ(Control<QSpinBox>(check, QStringLiteral("UpDown_Cal"))->value(), 1);
    EXPECT_EQ(Control<QSpinBox>(check, QStringLiteral("UpDown1"))->value(), 10);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

// No answer is queued for the first trigger, and the confirmation then counts as No: the question
// appears, but the log, the link state and the program number stay as they were.
TEST_F(RunMenuCommands, ResetAnsweredNoDoesNothingAndYesAsksForAFreshInitialisation)
{
    TMainTestAccess::SetControlUnitOn(*main, true);
    TMainTestAccess::SetCurrentProgramNumber(*main, 3);
    main->Item(QStringLiteral("ResetCentralina1"))->trigger();
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
              (std::vector<QString>{
                  QStringLiteral("Verificare che la macchina sia vuota, premere Yes per eseguire il Reset.")}));
    EXPECT_FALSE(LogTexts().contains(QStringLiteral("Reset da operatore")));
    EXPECT_TRUE(main->Link().ControlUnitOn);
    EXPECT_EQ(main->Link().CurrentProgramNumber, 3);

    // Emptied here so that the last check sees just what the confirmed reset sends.
    sim.ClearLog();
    messages.AnswerNext(true);
    main->Item(QStringLiteral("ResetCentralina1"))->trigger();
    EXPECT_EQ(LogTexts().count(QStringLiteral("Reset da operatore")), 1);
    // The reset works through the console's own state: the unit counts as off, the board
    // initialisation is pending and the program number is forgotten.
    EXPECT_FALSE(main->Link().ControlUnitOn);
    EXPECT_TRUE(main->Link().BoardInitPending);
    EXPECT_TRUE(main->Link().LineCountChanged);
    EXPECT_EQ(main->Link().CurrentProgramNumber, kNoProgramKnown);
    // No command went to the unit.
    EXPECT_TRUE(sim.Lines().empty());
}

}  // namespace
