/*
 * Builds the main window and ties the program's start and end to its window events. The
 * constructor creates the shared state, the run display, the menus, the status bar, the ping
 * object and a timer that is not yet running. The first showing queues FormShow on the event loop.
 * FormClose is called from closeEvent or, failing that, from the destructor, with started_ and
 * closed_ deciding whether it is due. Function keys are sent straight to the menu commands.
 */
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "link/tPolling.h"
#include "platform/Dataset.h"
#include "platform/Messages.h"
#include "platform/MySqlConnection.h"
#include "platform/NamedControl.h"
#include "platform/Ping.h"
#include "storage/SharedState.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The window owns the state, so the reference must not be kept beyond the window's life.
TSharedState& TMain::State()
{
    return *state_;
}

const TSharedState& TMain::State() const
{
    return *state_;
}

TMain::TMain(QWidget* parent) : QMainWindow(parent), state_(std::make_unique<TSharedState>())
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Qz9-6L"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    Frame11 = NamedControl<TFrame1>(central, QStringLiteral("Frame11"));
    Blocco_tracc = NamedControl<QLabel>(central, QStringLiteral("Blocco_tracc"));
    Blocco_tracc->setText(
        QStringLiteral("Sistema lettore BARCODE spento accenderlo per raccogliere i dati di tracciabilità"));
    Blocco_tracc->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 16pt"));
    Blocco_tracc->hide();
    cntfinlav = NamedControl<QLabel>(central, QStringLiteral("cntfinlav"));
    cntfinlav->hide();
    Memo1 = NamedControl<QTextEdit>(central, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Past this count the document drops its oldest lines, so the memo cannot grow without end.
    Memo1->document()->setMaximumBlockCount(RemoteGuard::kMemoLines);
    Memo1->hide();
    column->addWidget(Frame11, 1);
    column->addWidget(Blocco_tracc);
    column->addWidget(cntfinlav);
    column->addWidget(Memo1);
    setCentralWidget(central);

    BuildMenus();
    BuildStatusBar();

    Ping2 = new Ping(this);
    Ping2->setObjectName(QStringLiteral("Ping2"));
    connect(Ping2, &Ping::EchoRequest, this, &TMain::Ping2EchoRequest);
    connect(Ping2, &Ping::EchoReply, this, &TMain::Ping2EchoReply);

    // Started by FormShow once start-up has finished.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TMain::Timer1Timer);
}

// Covers a window destroyed without a close event; a window that never started has nothing to
// close.
TMain::~TMain()
{
    if (started_ && !closed_)
        FormClose();
}

namespace {
// A status panel: a text longer than the panel ends in "…" instead of being cut or pushing the
// next panel away; text() keeps the whole text.
class StatusPanelLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Both hints report the minimum width set by BuildStatusBar instead of the text's width, so a
    // long message cannot widen the panel.
    QSize minimumSizeHint() const override { return QSize(minimumWidth(), QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override { return QSize(minimumWidth(), QLabel::sizeHint().height()); }

protected:
    // Draws the text in place of QLabel, which would cut it without "…". The margin is taken off
    // left and right only, and the text is shortened to exactly the width that remains.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect().adjusted(margin(), 0, -margin(), 0);
        painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};
}  // namespace

void TMain::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Design widths, widened to the longest text each panel shows: the program (its name takes the
    // room the others leave), the speed, the transfer and encoder messages, the machine state.
    const int widths[4] = {240, 80, 270, 50};
    const QStringList longest[4] = {
        {QStringLiteral("99 - WWWWWWWWWWWWWWW")},
        {QStringLiteral("99,9 tz/s")},
        {QStringLiteral("Trasf.  Programma Qz4 = 100 %"), QStringLiteral("set Encoder antiorario")},
        {QStringLiteral("0 - Centralina off "), QStringLiteral("2 - Attesa Encoder"),
         QStringLiteral("3 - Tara iniziale")},
    };
    for (int i = 0; i < 4; ++i) {
        QLabel* panel = new StatusPanelLabel(bar);
        panels_[size_t(i)] = panel;
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMargin(2);
        // The design width is a lower bound: a text 75 pixels wide plus 4 x 2 of margin needs 83,
        // so the second panel grows from 80 to 83.
        int width = widths[i];
        for (const QString& text : longest[i])
            width = std::max(width, panel->fontMetrics().horizontalAdvance(text) + 4 * panel->margin());
        panel->setMinimumWidth(width);
        // Panels 1 to 3 get equal minimum and maximum widths and stay fixed; panel 0 has no
        // maximum and takes the spare room.
        if (i > 0)
            panel->setMaximumWidth(width);
        panel->setSizePolicy(i == 0 ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
        bar->addWidget(panel, i == 0 ? 1 : 0);
    }
    panels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Reads the flag held by the link and sends nothing to the unit. On false the operator has already
// been told, so a caller need only stop.
bool TMain::UnitAnswers()
{
    if (link_.ControlUnitOn)
        return true;
    Messages().Error(QStringLiteral("La centralina è spenta, accenderla per favore!"));
    return false;
}

// The index is 0 to 3 and is not checked; BuildStatusBar must have run first.
void TMain::SetStatusText(int index, const QString& text)
{
    panels_[size_t(index)]->setText(text);
}

// Gives null for a name that is not registered.
QAction* TMain::Item(const QString& name) const
{
    return items_.value(name);
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Start-up runs once the window is on screen, from the event loop; FormShow runs only once.
    if (!started_)
        QTimer::singleShot(0, this, &TMain::FormShow);
}

void TMain::closeEvent(QCloseEvent* event)
{
    if (started_ && !closed_)
        FormClose();
    // The close is accepted in every case; nothing here can refuse it.
    event->accept();
}

void TMain::keyPressEvent(QKeyEvent* event)
{
    // The function keys reach their commands whatever the state of the menus; the items show
    // their keys (BuildMenus).
    static const char* const kItems[] = {"Programma1", "Dati1", "ModificaPU1", "Start1", "Partita1"};
    for (const char* item : kItems) {
        // The five names must be registered in items_, since the action is used without a null
        // test.
        QAction* action = Item(QString::fromLatin1(item));
        // Only the key is compared; modifiers held with it are not looked at.
        if (action->shortcut() == QKeySequence(event->key())) {
            // The signal is emitted directly because trigger() does nothing on a disabled action.
            // The return keeps the key from being handled a second time by the base class.
            emit action->triggered();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}
