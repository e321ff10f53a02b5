/*
 * Collects one long reply from a link while a dialog shows how much has arrived. Expect sets the
 * link and the length beforehand; showing the dialog then clears the buffer and starts a timer,
 * whose ticks read a chunk, move the bar and judge the reply. A whole reply accepts the dialog,
 * while a missing, short, overlong or stalled one goes through Abandon and rejects it. The buffer
 * outlives the closing, so the caller takes the text from Reply().
 */
#include "setup/TTrasfView.h"

#include "link/cQZ98.h"
#include "platform/CaptionedControl.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

TTrasfView::TTrasfView(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TrasfView"));
    setWindowTitle(QStringLiteral("Trasferimento in corso"));
    auto* column = new QVBoxLayout(this);
    ui_.Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Trasferimento in corso"));
    QFont bold = ui_.Label1->font();
    bold.setBold(true);
    ui_.Label1->setFont(bold);
    ui_.ProgressBar1 = NamedControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ui_.ProgressBar1->setRange(0, 100);
    ui_.ProgressBar1->setValue(0);
    column->addWidget(ui_.Label1);
    column->addWidget(ui_.ProgressBar1);
    Idle = new QTimer(this);
    // A zero interval ticks whenever the event loop has nothing else waiting, so the dialog can
    // repaint between reads.
    Idle->setInterval(0);
    connect(Idle, &QTimer::timeout, this, &TTrasfView::ApplicationEvents1Idle);
    connect(this, &QDialog::finished, Idle, &QTimer::stop);
}

void TTrasfView::Expect(cQZ98* unitLink, int length)
{
    unitLink_ = unitLink;
    expectedLength_ = length;
}

void TTrasfView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TTrasfView::FormShow()
{
    replyBuffer_.clear();
    ui_.ProgressBar1->setValue(ui_.ProgressBar1->minimum());
    LastProgressAt = Clock::Now();
    Idle->start();
}

void TTrasfView::Abandon(const QString& text)
{
    // The timer stops before the message goes up, so no tick can read on or report a second
    // failure meanwhile.
    Idle->stop();
    Messages().Error(text);
    reject();
}

void TTrasfView::ApplicationEvents1Idle()
{
    if (!isVisible())
        return;
    if (!unitLink_) {
        Abandon(QStringLiteral("Nessuna risposta dalla centralina: la tabella tara non è stata letta"));
        return;
    }
    QString chunk;
    unitLink_->ReadReply(10, chunk);
    const double now = Clock::Now();
    if (!chunk.isEmpty()) {
        replyBuffer_ += chunk;
        LastProgressAt = now;
    }
    if (expectedLength_ > 0) {
        const int span = ui_.ProgressBar1->maximum() - ui_.ProgressBar1->minimum();
        // The CR makes a whole reply one longer than the expected length, so the count is capped.
        // With 240 expected, 60 characters give 100 * 60 / 240 = 25.
        const int shown = int(std::min<qint64>(replyBuffer_.size(), expectedLength_));
        ui_.ProgressBar1->setValue(ui_.ProgressBar1->minimum() + int(qint64(span) * shown / expectedLength_));
    }
    // This must precede the overlength test: a whole reply with its CR is expectedLength_ + 1 long
    // and would be refused there.
    if (replyBuffer_.endsWith(QChar('\r'))) {
        if (replyBuffer_.size() - 1 == expectedLength_) {
            Idle->stop();
            accept();
        } else {
            Abandon(QStringLiteral("Risposta incompleta dalla centralina: la tabella tara non è stata letta"));
        }
        return;
    }
    if (replyBuffer_.size() > expectedLength_) {
        Abandon(QStringLiteral("Risposta errata dalla centralina: la tabella tara non è stata letta"));
        return;
    }
    const int wait = replyBuffer_.isEmpty() ? kFirstByteWait : kNextByteWait;
    if (now - LastProgressAt > wait * Clock::kLinkUnit) {
        Abandon(replyBuffer_.isEmpty()
                    ? QStringLiteral("Nessuna risposta dalla centralina: la tabella tara non è stata letta")
                    : QStringLiteral("Risposta incompleta dalla centralina: la tabella tara non è stata letta"));
    }
}
