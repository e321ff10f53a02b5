// The service tools when the unit goes silent under them: every turn of the window's loop comes back
// without waiting out the unit, Escape closes the tool, the unit is left with no half command, and
// the polling comes back once the tool is closed.
#include "FormControl.h"
#include "SimClock.h"
#include "SimLink.h"
#include "SwitchableClock.h"
#include "TMainTestAccess.h"
#include "UnitOnFixture.h"
#include "cQZ98TestAccess.h"
#include "platform/ModalForm.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TConteggioTaz.h"
#include "setup/TContrCal.h"
#include "setup/TTestCelle.h"
#include "setup/TTestMagneti.h"
#include "setup/TTestOscilloscopio.h"
#include "setup/TTestTazzeVuote.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using SilentTools = UnitOnFixture;

// Escape as the operator presses it on the dialog.
void PressEscape(QDialog& dialog)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &press);
}

TEST_F(SilentTools, CellTestGoesOnTickingAndClosesOnEscapeWhenTheUnitFallsSilent)
{
    TTestCelle& form = *forms->TestCelle;
    bool closedByEscape = false;
    SetModalHandler([&](QDialog& dialog) {
        EXPECT_EQ(&dialog, &form);
        dialog.setResult(-1);
        // The unit answers: the values come within a few ticks, one "Q" per reply.
        EXPECT_TRUE(TickUntil([&] { return form.CellText(1) != QLatin1String("0000"); }));
        const std::string answered = SettledBytes(sim);
        EXPECT_EQ(answered.find_first_not_of("Q\r"), std::string::npos) << answered;

        // Silent: each tick comes back while the echo of the next "Q" is awaited; nothing else is sent.
        sim.ClearLog();
        sim.SetSilent(true);
        for (int tick = 0; tick < 5; ++tick) {
            TMainTestAccess::Timer1Timer(*main);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(SettledBytes(sim), "Q");
        PressEscape(dialog);
        closedByEscape = dialog.result() == QDialog::Rejected;
        return dialog.result();
    });
    main->Item(QStringLiteral("ControlloCELLE1"))->trigger();
    SetModalHandler({});
    EXPECT_TRUE(closedByEscape);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    // The half command is cancelled with its CR; no box.
    EXPECT_EQ(SettledBytes(sim), "Q\r");
    EXPECT_TRUE(messages.Entries().empty());

    // The polling comes back with the unit.
    sim.SetSilent(false);
    sim.ClearLog();
    NextPoll();
    EXPECT_EQ(Polls(), 1u);
    EXPECT_TRUE(main->Link().ControlUnitOn);
}

TEST_F(SilentTools, CellTestOnASilentUnitTriesAgainAfterEachTimeOut)
{
    TTestCelle& form = *forms->TestCelle;
    SimClock clock(sim);
    sim.SetSilent(true);
    SetModalHandler([&](QDialog&) {
        // Each echo wait runs out (the clock skips it), its CR cancels the "Q", the reply's 1.3 s
        // pass over several ticks, a beep, and the next tick sends "Q" again.
        EXPECT_TRUE(TickUntil([&] { return messages.Count(MessageKind::Beep) >= 2; }));
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("ControlloCELLE1"))->trigger();
    SetModalHandler({});
    const std::string sent = SettledBytes(sim);
    EXPECT_EQ(sent.substr(0, 4), "Q\rQ\r") << sent;
    EXPECT_EQ(sent.find_first_not_of("Q\r"), std::string::npos) << sent;
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    EXPECT_EQ(form.CellText(1), QStringLiteral("0000"));
}

// The cup count dialog reads the unit's count lines from a short idle timer: on a silent line each of
// its reads asks for no more bytes than its 8.64 ms allow.
TEST_F(SilentTools, CupCountIdleReadsFitTheirTimeOutOnASilentLine)
{
    TConteggioTaz& form = *forms->ConteggioTaz;
    SimClock clock(sim);
    sim.CupCount().SetCups(50);
    SetModalHandler([&](QDialog& dialog) -> int {
        Control<QPushButton>(form, QStringLiteral("Button1"))->click();
        EXPECT_TRUE(form.Counting());
        sim.SetSilent(true);
        for (int i = 0; i < 5; ++i) {
            form.ApplicationEvents1Idle();
            if (!main->UnitLink())
                return QDialog::Rejected;
            EXPECT_LE(cQZ98TestAccess::Port(*main->UnitLink()).LastReadCount(), 7);
        }
        EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Edit1"))->text(), QStringLiteral("000"));
        PressEscape(dialog);
        return dialog.result();
    });
    main->Item(QStringLiteral("ConteggioTazze1"))->trigger();
    SetModalHandler({});
    // The count is stopped; nothing is stored.
    EXPECT_EQ(SettledBytes(sim), "y100\r\x1b\r");
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.CupsPerLine, 100);
}

// The tools whose procedure reports through a reader: started with the unit answering, then the unit
// falls silent. Escape closes the tool; its stop goes out (ESC and the cancelling CR) and no box
// comes up; the polling comes back with the unit.
TEST_F(SilentTools, ProcedureToolsCloseOnEscapeWhenTheUnitFallsSilent)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<QPushButton*()> start;
    };
    const std::vector<Case> cases = {
        {"oscilloscope", [&] { main->Item(QStringLiteral("Oscilloscopio1"))->trigger(); },
         [&] { return Control<QPushButton>(*forms->TestOscilloscopio, QStringLiteral("Capture")); }},
        {"empty cups", [&] { main->Item(QStringLiteral("ControlloTazze1"))->trigger(); },
         [&] { return Control<QPushButton>(*forms->TestTazzeVuote, "Button1"); }},
        {"line calibration", [&] { main->Item(QStringLiteral("Calibrazione1"))->trigger(); },
         [&] { return Control<QPushButton>(*forms->Calibrazione_Linee, "Button1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetSilent(false);
        NextPoll();
        ASSERT_TRUE(main->Link().ControlUnitOn);
        sim.ClearLog();
        messages.Clear();
        messages.AnswerNext(true);
        std::string started;
        bool closedByEscape = false;
        SetModalHandler([&](QDialog& dialog) {
            dialog.setResult(-1);
            c.start()->click();
            EXPECT_TRUE(main->UnitLink() && main->UnitLink()->ReaderRunning());
            started = SettledBytes(sim);
            sim.SetSilent(true);
            for (int tick = 0; tick < 3; ++tick)
                TMainTestAccess::Timer1Timer(*main);
            PressEscape(dialog);
            closedByEscape = dialog.result() == QDialog::Rejected;
            return dialog.result();
        });
        c.open();
        SetModalHandler({});
        EXPECT_TRUE(closedByEscape);
        EXPECT_FALSE(started.empty());
        EXPECT_EQ(SettledBytes(sim), started + "\x1b\r");
        EXPECT_FALSE(main->UnitLink()->ReaderRunning());
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
        EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
    }
    sim.SetSilent(false);
    sim.ClearLog();
    NextPoll();
    EXPECT_EQ(Polls(), 1u);
}

// "Inizia" on a line that is silent, or whose unit never sends the CR that starts the count: the
// start goes on from the dialog's idle timer, so the dialog answers and Escape closes it; the unit is
// left with no half command (the cancelling CR) and not counting (ESC CR once "y100" has gone out).
TEST_F(SilentTools, CupCountStartThatDoesNotCompleteKeepsTheDialogAnswering)
{
    TConteggioTaz& form = *forms->ConteggioTaz;
    struct Case {
        const char* name;
        std::function<void()> fault;
        std::string sent;  // while the start waits
        std::string afterEscape;
    };
    const std::vector<Case> cases = {
        {"silent unit", [&] { sim.SetSilent(true); }, "y", "y\r"},
        {"no CR after the echo", [&] { sim.LateReplyCR(-1); }, "y100\r", "y100\r\x1b\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetSilent(false);
        NextPoll();
        sim.ClearLog();
        messages.Clear();
        c.fault();
        bool closedByEscape = false;
        SetModalHandler([&](QDialog& dialog) {
            dialog.setResult(-1);
            Control<QPushButton>(form, QStringLiteral("Button1"))->click();
            EXPECT_TRUE(form.Starting());
            EXPECT_FALSE(Control<QPushButton>(form, QStringLiteral("Button1"))->isEnabled());
            EXPECT_FALSE(form.Counting());
            for (int i = 0; i < 5; ++i)
                form.ApplicationEvents1Idle();
            EXPECT_TRUE(form.Starting());
            EXPECT_EQ(SettledBytes(sim), c.sent);
            PressEscape(dialog);
            closedByEscape = dialog.result() == QDialog::Rejected;
            return dialog.result();
        });
        main->Item(QStringLiteral("ConteggioTazze1"))->trigger();
        SetModalHandler({});
        EXPECT_TRUE(closedByEscape);
        EXPECT_FALSE(form.Starting());
        EXPECT_EQ(SettledBytes(sim), c.afterEscape);
        EXPECT_TRUE(messages.Entries().empty());
        EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
        EXPECT_FALSE(sim.CupCount().Running());
    }
    sim.SetSilent(false);
    sim.ClearLog();
    NextPoll();
    EXPECT_EQ(Polls(), 1u);
}

// Left open on a silent line, the start runs out its five attempts as the blocking start did: the
// link's box, and "Inizia" can be pressed again.
TEST_F(SilentTools, CupCountStartOnASilentLineFailsAfterFiveAttempts)
{
    TConteggioTaz& form = *forms->ConteggioTaz;
    SimClock clock(sim);
    sim.SetSilent(true);
    SetModalHandler([&](QDialog&) {
        Control<QPushButton>(form, QStringLiteral("Button1"))->click();
        for (int i = 0; i < 1000 && form.Starting(); ++i)
            form.ApplicationEvents1Idle();
        EXPECT_FALSE(form.Starting());
        EXPECT_TRUE(Control<QPushButton>(form, QStringLiteral("Button1"))->isEnabled());
        EXPECT_FALSE(form.Counting());
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("ConteggioTazze1"))->trigger();
    SetModalHandler({});
    EXPECT_EQ(SettledBytes(sim), "y\ry\ry\ry\ry\r");
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il comando y non è stato trasmesso correttamente")});
}

// The tools that keep the loop polling, on a unit that goes off while they are open: once a poll
// has found it off, every press, tick and the close answer at once; each command goes out as its
// first character and the CR that cancels it, not repeated, with the link's message once; the
// polling comes back with the unit.
TEST_F(SilentTools, PollingToolsAnswerAtOnceOnceTheUnitIsOff)
{
    struct Case {
        const char* name;
        bool confirm;  // the tool asks whether the machine is empty
        std::function<void()> open;
        std::vector<std::function<void()>> presses;
        std::vector<std::string> sent;  // the lines other than the polls
        QString error;
    };
    const std::vector<Case> cases = {
        {"magnet test",
         true,
         [&] { main->Item(QStringLiteral("TestMagneti1"))->trigger(); },
         {[&] { Control<QPushButton>(*forms->TestMagneti, QStringLiteral("Button1"))->click(); },
          [&] { Control<QPushButton>(*forms->TestMagneti, QStringLiteral("Button2"))->click(); }},
         {"U", "U", "U", "U", "U"},
         QStringLiteral("Il comando U non è andato a buon fine")},
        {"grade check",
         false,
         [&] { main->Item(QStringLiteral("Controllo1"))->trigger(); },
         {[&] { Control<QPushButton>(*forms->ContrCal, QStringLiteral("Button1"))->click(); }},
         {"I"},
         QStringLiteral("Il comando I non è andato a buon fine")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchableClock clock;
        sim.SetSilent(false);
        NextPoll();
        ASSERT_TRUE(main->Link().ControlUnitOn);
        SettledBytes(sim);
        sim.ClearLog();
        messages.Clear();
        if (c.confirm)
            messages.AnswerNext(true);
        double longest = 0;
        const auto timed = [&](const std::function<void()>& step) {
            const double t0 = Clock::Now();
            step();
            longest = std::max(longest, (Clock::Now() - t0) * Clock::kSecondsPerDay);
        };
        double closing = 0;
        SetModalHandler([&](QDialog& dialog) {
            dialog.setResult(-1);
            sim.SetSilent(true);
            clock.SetFactor(50);  // the poll that finds the unit off waits out its echo
            NextPoll();
            EXPECT_FALSE(main->Link().ControlUnitOn);
            EXPECT_TRUE(main->UnitLink()->UnitSilent());
            // Slowed tenfold, a wait of 4.32 s would last 43 s: only steps without one end within 0.1 s.
            clock.SetFactor(0.1);
            for (const auto& press : c.presses)
                timed(press);
            for (int tick = 0; tick < 12; ++tick)
                timed([&] { TMainTestAccess::Timer1Timer(*main); });
            closing = Clock::Now();
            PressEscape(dialog);
            return dialog.result();
        });
        c.open();
        SetModalHandler({});
        closing = (Clock::Now() - closing) * Clock::kSecondsPerDay;
        EXPECT_LT(longest, 0.1);
        EXPECT_LT(closing, 0.1);
        clock.SetFactor(1);
        SettledBytes(sim);
        std::vector<std::string> sent;
        for (const std::string& l : sim.Lines())
            if (l != "A")
                sent.push_back(l);
        EXPECT_EQ(sent, c.sent);
        EXPECT_GE(Polls(), 2u);
        EXPECT_EQ(messages.Texts(MessageKind::Error), std::vector<QString>(c.sent.size(), c.error));
        EXPECT_TRUE(messages.Texts(MessageKind::Information).empty());
        sim.SetSilent(false);
        NextPoll();
        EXPECT_TRUE(main->Link().ControlUnitOn);
    }
}

}  // namespace
