// A failed command inside the main loop's tick shows its box without holding the loop.
#include "ConsoleFixture.h"
#include "EditSettings.h"
#include "ScaledClock.h"
#include "SwitchableClock.h"
#include "TMainTestAccess.h"
#include "platform/QtMessages.h"
#include "setup/TParProg.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

// Boxes that wait (Error and the rest) are told apart from those that do not (Notify).
class WaitingOrNot : public RecordingMessages {
public:
    std::vector<QString> waited;
    std::vector<QString> notWaited;
    void Error(const QString& text) override
    {
        waited.push_back(text);
        RecordingMessages::Error(text);
    }
    void Notify(MessageKind kind, const QString& text) override
    {
        notWaited.push_back(text);
        if (kind == MessageKind::Error)
            RecordingMessages::Error(text);
    }
};

const QString kKappaFailed = QStringLiteral("Il comando ( non è stato trasmesso correttamente");
const QString kTotalsFailed = QStringLiteral("Il comando V non ha ricevuto una risposta corretta");
const QString kKappa = QStringLiteral("100010001000100010001000");

class LinkBoxes : public ConsoleFixture {};

TEST_F(LinkBoxes, ALinkFailureInTheTickDoesNotWaitButAHandlersDoes)
{
    WaitingOrNot seam;
    Start();
    TMainTestAccess::QueueKappaValues(*main, kKappa);
    // Every try of the line factors fails: the first, unechoed, takes the unit to be off, and the
    // second, unechoed too, ends the command.
    sim.DropEchoAt(1, 2);
    {
        ScaledClock fast(50);  // a tick without a poll: only the failing tries are hurried
        Ticks(1);
    }
    EXPECT_EQ(seam.notWaited, std::vector<QString>{kKappaFailed});
    EXPECT_TRUE(seam.waited.empty());
    EXPECT_EQ(seam.Count(MessageKind::Beep), 1);
    // Resent once a poll is answered, now taken.
    NextPoll();
    Ticks(1);
    EXPECT_FALSE(main->Link().KappaSendPending);

    // The same unit off, asked for from a menu: that box waits.
    TMainTestAccess::SetControlUnitOn(*main, false);
    main->Item(QStringLiteral("Totali1"))->trigger();
    EXPECT_EQ(seam.waited, std::vector<QString>{QStringLiteral("La centralina è spenta, accenderla per favore!")});
}

// The real boxes, offscreen: the box stays up, the polls go on, and the end of lot is still seen.
TEST_F(LinkBoxes, PollsAndTheEndOfLotGoOnWhileTheBoxIsUp)
{
    SwitchableClock clock;
    QtMessages real;
    SetMessages(&real);
    // Should a box wait after all, it is closed after a while and noted, so that the test ends.
    std::vector<QString> modalBoxes;
    QTimer watchdog;
    watchdog.setInterval(3000);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            modalBoxes.push_back(box->text());
            box->done(QMessageBox::Ok);
        }
    });
    watchdog.start();

    UnitSim::Machine m;
    m.state = 4;
    m.program = 5;
    sim.SetMachine(m);
    ASSERT_TRUE(dir.Write(QStringLiteral("qz7.tmp"), QByteArray()));  // no start-up box
    Start();
    main->show();
    TMainTestAccess::State(*main).Machine.ArchivingEnabled = 0;
    NextPoll();
    ASSERT_EQ(main->Link().CurrentProgramNumber, 5);

    // A failed totals read inside a poll.
    EditSettings(*main, [&](TMainSettings& s) { s.ProgramParams.AutoRefreshMinutes = 1; });
    TMainTestAccess::SetTotalsCountdown(*main, 0);
    sim.SetLineHandler([this, &clock](const std::string& line) -> std::optional<std::string> {
        if (line == "V2") {
            sim.LateReplyCR(-1);
            clock.SetFactor(50);  // the answered poll is over; the totals' wait is hurried
        }
        return std::nullopt;
    });
    NextPoll();
    clock.SetFactor(1);
    ASSERT_NE(real.NoticeBox(), nullptr);
    EXPECT_TRUE(real.NoticeBox()->isVisible());
    EXPECT_FALSE(real.NoticeBox()->isModal());
    EXPECT_EQ(real.NoticeBox()->text(), kTotalsFailed);

    // A second failure: still one box, the newest text below the first.
    sim.SetLineHandler(nullptr);
    TMainTestAccess::QueueKappaValues(*main, kKappa);
    sim.DropEchoAt(1, 2);                    // both tries of the line factors
    TMainTestAccess::SetPollTick(*main, 1);  // a tick without a poll
    clock.SetFactor(50);
    Ticks(1);
    clock.SetFactor(1);
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<QMessageBox*>(w) && w->isVisible();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(real.NoticeBox()->text(), kTotalsFailed + QStringLiteral("\n\n") + kKappaFailed);

    // Nobody answers the box; the unit ends the lot and the loop sees it.
    const size_t polls = Polls();
    sim.SetState(5);
    NextPoll();
    EXPECT_GT(Polls(), polls);
    EXPECT_GE(Count("v2"), 1u);
    EXPECT_EQ(Count("v1"), 1u);
    EXPECT_FALSE(main->EndOfLot().AutoEndOfLot);
    EXPECT_TRUE(real.NoticeBox()->isVisible());
    EXPECT_TRUE(modalBoxes.empty()) << modalBoxes.front().toStdString();

    real.NoticeBox()->close();
    QApplication::processEvents();
    EXPECT_EQ(real.NoticeBox(), nullptr);
    main->hide();
    SetMessages(&messages);
}

}  // namespace
