// The run display's cup fields: which of them the board type shows, and the cup number and the
// anomalous cups as the unit's status reply gives them.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Each pass gives the simulated unit another type, makes the running console identify the board
// again and polls once, so one console goes from fields hidden for "00" to fields shown for "13".
TEST_F(ConsoleFixture, TheBoardTypeShowsTheCupNumberAndNeverTheAnomalousCups)
{
    Start();
    const struct {
        const char* type;
        bool cupNumber;
    } cases[] = {{"00", false}, {"13", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        sim.SetType(c.type);
        sim.SetRotation(0);
        TMainTestAccess::IdentifyBoardAgain(*main);
        NextPoll();
        // The visibility checks below mean something only after the new type has been identified,
        // so a failed identification ends the test here.
        ASSERT_TRUE(main->Link().BoardIdentified);
        // isHidden() tells whether the widget itself was hidden, so it gives the right answer even
        // when the window around it is not on screen. The casts give the label and the edit field
        // one common type for the list.
        for (QWidget* w : {static_cast<QWidget*>(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label54")),
                           static_cast<QWidget*>(Control<QLineEdit>(Control<TFrame1>(*main, "Frame11"), "numtazza"))})
            EXPECT_EQ(w->isHidden(), !c.cupNumber) << w->objectName().toStdString();
        for (QWidget* w : {static_cast<QWidget*>(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label55")),
                           static_cast<QWidget*>(Control<QLineEdit>(Control<TFrame1>(*main, "Frame11"), "tazzebad"))})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
}

// The texts keep the leading zeros, three digits for the cup and four for the anomalous cups: 7
// reads "007" and 45 reads "0045".
TEST_F(ConsoleFixture, TheCupFieldsShowTheStatusReplysTexts)
{
    Start();
    UnitSim::Machine machine;
    machine.state = 1;
    machine.cup = 123;
    machine.badCups = 45;
    sim.SetMachine(machine);
    NextPoll();
    EXPECT_EQ(Control<QLineEdit>(Control<TFrame1>(*main, "Frame11"), "numtazza")->text(), QStringLiteral("123"));
    EXPECT_EQ(Control<QLineEdit>(Control<TFrame1>(*main, "Frame11"), "tazzebad")->text(), QStringLiteral("0045"));
    machine.cup = 7;
    machine.badCups = 1203;
    sim.SetMachine(machine);
    NextPoll();
    EXPECT_EQ(Control<QLineEdit>(Control<TFrame1>(*main, "Frame11"), "numtazza")->text(), QStringLiteral("007"));
    EXPECT_EQ(Control<QLineEdit>(Control<TFrame1>(*main, "Frame11"), "tazzebad")->text(), QStringLiteral("1203"));
}

}  // namespace
