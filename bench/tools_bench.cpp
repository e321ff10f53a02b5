// The service tools on a line that falls silent. The whole console runs offscreen against the
// simulated unit, its own 100 ms timer driving the main loop. Each tool is opened from its menu
// handler with the unit answering and its procedure started where it has one; then the unit falls
// silent for 2 s, while a watchdog timer due every millisecond measures the longest gap between two
// of its calls (the longest step the GUI thread takes without coming back to its events). Then
// Escape is pressed on the tool: the time until the tool is hidden, and until its menu handler has
// returned (the stop or closing command included) and the main window's loop is its own again.
// In the tools that keep the loop polling, their button is pressed once a poll has found the unit
// off, and that step is timed.
#include "RecordingMessages.h"
#include "TMainTestAccess.h"
#include "console/AppForms.h"
#include "console/TMain.h"
#include "link/cQZ98.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TConteggioTaz.h"
#include "setup/TContrCal.h"
#include "setup/TTestCelle.h"
#include "setup/TTestEncoder.h"
#include "setup/TTestMagneti.h"
#include "setup/TTestMem.h"
#include "setup/TTestOscilloscopio.h"
#include "setup/TTestTazzeVuote.h"
#include "setup/TTrasfView.h"
#include "tests/support/FormControl.h"
#include "tools/unitsim/UnitSim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kSilentMs = 2000;

struct Tool {
    const char* name;
    std::function<void(TMain&)> open;  // the menu handler; returns when the tool has closed
    std::function<QDialog*(AppForms&)> dialog;
    std::function<QPushButton*(AppForms&)> start;  // the button that starts its procedure, if any
    std::function<void(UnitSim&)> before;          // the unit's set-up before the tool opens
    bool silentFirst = false;                      // the unit is silent already when the start button is pressed
    // A button pressed once the loop has found the unit off (the polling tools), its step timed.
    std::function<QPushButton*(AppForms&)> pressWhenOff = nullptr;
};

struct Figures {
    qint64 longestSilent = 0;
    qint64 escapeToHidden = -1;
    qint64 escapeToBack = -1;
    qint64 pressWhenOff = -1;
};

// Calls back when the watched widget is hidden, at the moment it is hidden.
class HideWatch : public QObject {
public:
    explicit HideWatch(std::function<void()> hidden) : hidden_(std::move(hidden)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            hidden_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> hidden_;
};

// Runs the event loop until the condition holds or ms pass; false on time-out.
bool RunUntil(QApplication& app, const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        app.processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

Figures Measure(QApplication& app, TMain& main, AppForms& forms, UnitSim& sim, RecordingMessages& messages,
                const Tool& tool)
{
    Figures f;
    sim.SetSilent(false);
    if (tool.before)
        tool.before(sim);
    messages.Clear();
    messages.AnswerNext(true);
    QDialog* dialog = tool.dialog(forms);
    enum class Phase { Opening, Started, Silent, Closing, Done } phase = Phase::Opening;
    QElapsedTimer phaseClock;
    QElapsedTimer sinceTurn;
    QElapsedTimer sinceEscape;
    bool returned = false;

    QTimer watchdog;
    watchdog.setTimerType(Qt::PreciseTimer);
    watchdog.setInterval(1);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const qint64 gap = sinceTurn.restart();
        switch (phase) {
        case Phase::Opening:
            if (dialog->isVisible() && tool.silentFirst) {
                // The click is inside the step the next call measures.
                sim.SetSilent(true);
                phase = Phase::Silent;
                phaseClock.start();
                tool.start(forms)->click();
            } else if (dialog->isVisible()) {
                if (tool.start)
                    tool.start(forms)->click();
                phase = Phase::Started;
                phaseClock.start();
            }
            break;
        case Phase::Started:
            // The procedure runs with the unit answering for a moment, then the unit falls silent.
            if (phaseClock.elapsed() > 300) {
                sim.SetSilent(true);
                phase = Phase::Silent;
                phaseClock.start();
                sinceTurn.restart();
            }
            break;
        case Phase::Silent:
            f.longestSilent = std::max(f.longestSilent, gap);
            if (tool.pressWhenOff && f.pressWhenOff < 0 && main.UnitLink() && main.UnitLink()->UnitSilent()) {
                QElapsedTimer press;
                press.start();
                tool.pressWhenOff(forms)->click();
                f.pressWhenOff = press.elapsed();
                sinceTurn.restart();
            }
            if (phaseClock.elapsed() > kSilentMs) {
                phase = Phase::Closing;
                sinceEscape.start();
                QCoreApplication::postEvent(dialog, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            }
            break;
        case Phase::Closing: break;
        case Phase::Done: break;
        }
    });
    HideWatch hideWatch([&] {
        if (phase == Phase::Closing && f.escapeToHidden < 0)
            f.escapeToHidden = sinceEscape.elapsed();
    });
    dialog->installEventFilter(&hideWatch);
    sinceTurn.start();
    watchdog.start();
    QTimer::singleShot(0, [&] {
        tool.open(main);
        f.escapeToBack = sinceEscape.isValid() ? sinceEscape.elapsed() : -1;
        phase = Phase::Done;
        returned = true;
    });
    RunUntil(
        app, [&] { return returned; }, 120000);
    watchdog.stop();
    dialog->removeEventFilter(&hideWatch);
    sim.SetSilent(false);
    sim.TareTable().SetNoReply(false);
    // The unit answers the loop's polls again before the next tool.
    const size_t polls = sim.Lines().size();
    RunUntil(
        app, [&] { return sim.Lines().size() > polls && main.Link().ControlUnitOn; }, 10000);
    RunUntil(
        app, [&] { return false; }, 1300);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ORVANE_DIR", QFile::encodeName(dir.path()));
    UnitSim sim;
    if (!sim.Start()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    sim.Procedures().SetRate(10);
    qputenv("ORVANE_COM1", QByteArray::fromStdString(sim.SlavePath()));
    RecordingMessages messages;
    TMain main;
    AppForms forms(main);
    main.show();
    if (!RunUntil(
            app, [&] { return main.Link().ControlUnitOn; }, 15000)) {
        std::fprintf(stderr, "the unit did not answer\n");
        return 1;
    }

    const std::vector<Tool> tools = {
        {"Controllo CELLE",
         [](TMain& m) { m.Item(QStringLiteral("ControlloCELLE1"))->trigger(); },
         [](AppForms& a) { return a.TestCelle.get(); },
         {},
         {}},
        {"Memorizzato",
         [](TMain& m) { m.Item(QStringLiteral("Memorizzato1"))->trigger(); },
         [](AppForms& a) { return a.TestMem.get(); },
         {},
         {}},
        {"Encoder",
         [](TMain& m) { m.Item(QStringLiteral("Encoder1"))->trigger(); },
         [](AppForms& a) { return a.TestEncoder.get(); },
         {},
         {}},
        {"Calibrazione",
         [](TMain& m) { m.Item(QStringLiteral("Calibrazione1"))->trigger(); },
         [](AppForms& a) { return a.Calibrazione_Linee.get(); },
         [](AppForms& a) { return a.Calibrazione_Linee->findChild<QPushButton*>(QStringLiteral("Button1")); },
         {}},
        {"Controllo Tazze",
         [](TMain& m) { m.Item(QStringLiteral("ControlloTazze1"))->trigger(); },
         [](AppForms& a) { return a.TestTazzeVuote.get(); },
         [](AppForms& a) { return a.TestTazzeVuote->findChild<QPushButton*>(QStringLiteral("Button1")); },
         {}},
        {"Oscilloscopio",
         [](TMain& m) { m.Item(QStringLiteral("Oscilloscopio1"))->trigger(); },
         [](AppForms& a) { return a.TestOscilloscopio.get(); },
         [](AppForms& a) { return Control<QPushButton>(*a.TestOscilloscopio, QStringLiteral("Capture")); },
         {}},
        {"Conteggio Tazze",
         [](TMain& m) { m.Item(QStringLiteral("ConteggioTazze1"))->trigger(); },
         [](AppForms& a) { return a.ConteggioTaz.get(); },
         [](AppForms& a) { return Control<QPushButton>(*a.ConteggioTaz, QStringLiteral("Button1")); },
         {}},
        {"Conteggio Tazze, Inizia on a silent line",
         [](TMain& m) { m.Item(QStringLiteral("ConteggioTazze1"))->trigger(); },
         [](AppForms& a) { return a.ConteggioTaz.get(); },
         [](AppForms& a) { return Control<QPushButton>(*a.ConteggioTaz, QStringLiteral("Button1")); },
         {},
         true},
        {"Tabella Tara (the transfer, no reply)",
         [](TMain& m) { TMainTestAccess::TabellaTara1Click(m); },
         [](AppForms& a) { return a.TrasfView.get(); },
         {},
         [](UnitSim& s) { s.TareTable().SetNoReply(true); }},
        {"Controllo (grade check)",
         [](TMain& m) { m.Item(QStringLiteral("Controllo1"))->trigger(); },
         [](AppForms& a) { return a.ContrCal.get(); },
         {},
         {},
         false,
         [](AppForms& a) { return Control<QPushButton>(*a.ContrCal, QStringLiteral("Button1")); }},
        {"Test magneti",
         [](TMain& m) { m.Item(QStringLiteral("TestMagneti1"))->trigger(); },
         [](AppForms& a) { return a.TestMagneti.get(); },
         {},
         {},
         false,
         [](AppForms& a) { return Control<QPushButton>(*a.TestMagneti, QStringLiteral("Button1")); }},
    };
    std::printf("%-40s %14s %14s %14s\n", "tool", "longest step", "Esc->hidden", "Esc->back");
    for (const Tool& tool : tools) {
        const Figures f = Measure(app, main, forms, sim, messages, tool);
        std::printf("%-40s %11lld ms %11lld ms %11lld ms\n", tool.name, f.longestSilent, f.escapeToHidden,
                    f.escapeToBack);
        if (tool.pressWhenOff)
            std::printf("%-40s %11lld ms\n", "  its button, the unit found off", f.pressWhenOff);
        std::fflush(stdout);
    }
    main.close();
    return 0;
}
