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
    Label1 = CaptionedControl<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Trasferimento in corso"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    ProgressBar1 = NamedControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    column->addWidget(Label1);
    column->addWidget(ProgressBar1);
    Idle = new QTimer(this);
    Idle->setInterval(0);
    connect(Idle, &QTimer::timeout, this, &TTrasfView::ApplicationEvents1Idle);
    connect(this, &QDialog::finished, Idle, &QTimer::stop);
}

void TTrasfView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TTrasfView::FormShow()
{
    ReplyBuffer.clear();
    ProgressBar1->setValue(ProgressBar1->minimum());
    LastProgressAt = Clock::Now();
    Idle->start();
}

void TTrasfView::Abandon(const QString& text)
{
    Idle->stop();
    Messages().Error(text);
    reject();
}

void TTrasfView::ApplicationEvents1Idle()
{
    if (!isVisible())
        return;
    if (!UnitLinkRef) {
        Abandon(QStringLiteral("Nessuna risposta dalla centralina: la tabella tara non è stata letta"));
        return;
    }
    QString chunk;
    UnitLinkRef->ReadReply(10, chunk);
    const double now = Clock::Now();
    if (!chunk.isEmpty()) {
        ReplyBuffer += chunk;
        LastProgressAt = now;
    }
    if (ExpectedLength > 0) {
        const int span = ProgressBar1->maximum() - ProgressBar1->minimum();
        const int shown = int(std::min<qint64>(ReplyBuffer.size(), ExpectedLength));
        ProgressBar1->setValue(ProgressBar1->minimum() + int(qint64(span) * shown / ExpectedLength));
    }
    if (ReplyBuffer.endsWith(QChar('\r'))) {
        if (ReplyBuffer.size() - 1 == ExpectedLength) {
            Idle->stop();
            accept();
        } else {
            Abandon(QStringLiteral("Risposta incompleta dalla centralina: la tabella tara non è stata letta"));
        }
        return;
    }
    if (ReplyBuffer.size() > ExpectedLength) {
        Abandon(QStringLiteral("Risposta errata dalla centralina: la tabella tara non è stata letta"));
        return;
    }
    const int wait = ReplyBuffer.isEmpty() ? kFirstByteWait : kNextByteWait;
    if (now - LastProgressAt > wait * Clock::kLinkUnit) {
        Abandon(ReplyBuffer.isEmpty()
                    ? QStringLiteral("Nessuna risposta dalla centralina: la tabella tara non è stata letta")
                    : QStringLiteral("Risposta incompleta dalla centralina: la tabella tara non è stata letta"));
    }
}
