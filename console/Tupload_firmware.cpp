/*
 * Runs a firmware upload behind a modal-style progress dialog. Showing the dialog creates a worker
 * thread, hands it the port and the image file and starts programming; a 200 ms timer then polls
 * the thread for its reply text, its address and its end. When programming stops, the timer
 * handler either reports the failure and rejects, or starts the new image and accepts. Closing by
 * any result goes through FormClose, which ends the thread and keeps its count of rejected lines.
 * Port number and file name must be set before the dialog is shown.
 */
#include "console/Tupload_firmware.h"

#include "link/comQz8.h"
#include "platform/CaptionedControl.h"
#include "platform/Messages.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

Tupload_firmware::Tupload_firmware(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("upload_firmware"));
    setWindowTitle(QStringLiteral("Caricamento in Corso"));
    auto* grid = new QGridLayout(this);
    QFont bold = font();
    bold.setBold(true);
    auto label = [&](const QString& name, const QString& text) {
        auto* l = NamedControl<QLabel>(this, name);
        l->setText(text);
        l->setFont(bold);
        return l;
    };
    ui_.Label1 = label(QStringLiteral("Label1"), QStringLiteral("Caricamento Firmware Calibratrice"));
    ui_.ProgressBar1 = NamedControl<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ui_.ProgressBar1->setRange(0, 100);
    ui_.ProgressBar1->setValue(0);
    ui_.Label2 = label(QStringLiteral("Label2"), QStringLiteral("Kernel Version:"));
    ui_.Firmware = label(QStringLiteral("Firmware"), QStringLiteral("--"));
    ui_.Button1 = CaptionedControl<QPushButton>(this, QStringLiteral("Button1"), QStringLiteral("Cancella"));
    // Without this, Qt would let the Enter key press the button while the upload runs.
    ui_.Button1->setAutoDefault(false);
    ui_.Timer1 = new QTimer(this);
    ui_.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui_.Timer1->setInterval(200);
    connect(ui_.Timer1, &QTimer::timeout, this, &Tupload_firmware::Timer1Timer);
    grid->addWidget(ui_.Label1, 0, 0, 1, 2);
    grid->addWidget(ui_.ProgressBar1, 1, 0, 1, 2);
    grid->addWidget(ui_.Label2, 2, 0);
    grid->addWidget(ui_.Firmware, 2, 1);
    grid->addWidget(ui_.Button1, 3, 1);
}

// Covers a dialog destroyed without being closed. After a normal close the thread is already gone
// and FormClose only stops the timer again.
Tupload_firmware::~Tupload_firmware()
{
    FormClose();
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. They must not start a second upload, and neither must a show while a thread exists.
void Tupload_firmware::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !bootThread_)
        FormShow();
}

// QDialog's accept and reject both end here, so the thread is stopped before the result is
// delivered. Code that calls either one must not use bootThread_ afterwards.
void Tupload_firmware::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Resets the state of an earlier upload, since the same dialog can be shown again. The port number
// is set before the thread starts, and the image is loaded before programming is requested. Timer
// ticks need the event loop, so none arrives halfway through this method.
void Tupload_firmware::FormShow()
{
    completed_ = false;
    rejected_ = 0;
    reported_ = false;
    closing_ = false;
    ui_.ProgressBar1->setValue(0);
    ui_.Firmware->setText(QStringLiteral("--"));
    bootThread_ = std::make_unique<comQz8>();
    bootThread_->ComNumber = comNumber_;
    bootThread_->start();
    bootThread_->LoadImage(fileName_);
    runPending_ = 1;
    ui_.Timer1->start();
    bootThread_->StartProgramming();
}

// One poll of the thread. The order matters: an empty image is handled first, then progress while
// programming is still requested, and what remains is the end of the job, which runPending_ lets
// through once.
void Tupload_firmware::Timer1Timer()
{
    if (!bootThread_ || closing_)
        return;
    QString reply;
    bootThread_->GetReply(reply);
    // Line ends are stripped so that a reply holding nothing else counts as empty and leaves the
    // last text on show.
    while (reply.endsWith(QLatin1Char('\r')) || reply.endsWith(QLatin1Char('\n')))
        reply.chop(1);
    if (!reply.isEmpty())
        ui_.Firmware->setText(reply);
    const qint32 length = bootThread_->ImageLength();
    // Also guards the division by length below. The dialog stays open after the report and the
    // timer keeps running.
    if (length <= 0) {
        ReportNothingToProgram();
        return;
    }
    if (bootThread_->ProgramRequest()) {
        // Progress is the distance from the image's start address: 24000 of 96000 bytes gives 25.
        // The 64-bit product cannot overflow, and the cap holds the bar at 100 if the address
        // passes the end.
        const qint64 done = qint64(bootThread_->GetCurrentAddress()) - bootThread_->StartAddress();
        ui_.ProgressBar1->setValue(int(std::min<qint64>(100, done * 100 / length)));
        return;
    }
    if (runPending_ != 1)
        return;
    // Both flags are set before any message appears, so a tick handled while a message box is open
    // cannot finish the upload twice.
    runPending_ = 0;
    closing_ = true;
    ui_.Timer1->stop();
    const comQz8::Failure failure = bootThread_->ProgrammingFailure();
    // This way out comes before RunImage, so an image that was only partly sent is not started.
    if (failure != comQz8::Failure::None) {
        const QString at = comQz8::HexText(bootThread_->GetCurrentAddress() - comQz8::kLineBytes, 6);
        Messages().Beep();
        Messages().Error(failure == comQz8::Failure::NoAnswer
                             ? QStringLiteral("Il boot loader della centralina non risponde: caricamento interrotto "
                                              "all'indirizzo %1, il nuovo firmware non è stato avviato")
                                   .arg(at)
                             : QStringLiteral("Errore di scrittura sulla porta seriale: caricamento interrotto "
                                              "all'indirizzo %1, il nuovo firmware non è stato avviato")
                                   .arg(at));
        reject();
        return;
    }
    ui_.ProgressBar1->setValue(100);
    if (!bootThread_->RunImage()) {
        Messages().Beep();
        Messages().Error(QStringLiteral("La centralina non ha confermato l'avvio del nuovo firmware"));
        reject();
        return;
    }
    // Set only once the unit has confirmed the start; sending every line is not enough to count as
    // completed.
    completed_ = true;
    accept();
}

// Called on each tick while the image has no length, so reported_ limits it to one message per
// showing. It is set before the message opens, for ticks that arrive meanwhile.
void Tupload_firmware::ReportNothingToProgram()
{
    if (reported_)
        return;
    reported_ = true;
    const QString name = QDir::toNativeSeparators(fileName_);
    QString text;
    // A missing port is blamed only when the thread's body has ended as well; otherwise the
    // message follows the result of loading the file.
    if (!bootThread_->HasPort() && bootThread_->BodyEnded()) {
        text = QStringLiteral("Porta COM%1 non disponibile per il caricamento del firmware").arg(comNumber_);
    } else {
        switch (bootThread_->LoadError()) {
        case TMotorola::LoadError::Missing:
            text = QStringLiteral("Il file del firmware %1 non esiste").arg(name);
            break;
        case TMotorola::LoadError::Unreadable:
            text = QStringLiteral("Il file del firmware %1 non si può leggere").arg(name);
            break;
        case TMotorola::LoadError::None:
            text = QStringLiteral("Il file del firmware %1 non contiene dati da caricare").arg(name);
            break;
        default:
            text = QStringLiteral("Il file del firmware %1 non è valido (riga %2): nessun dato è stato inviato "
                                  "alla centralina")
                       .arg(name)
                       .arg(bootThread_->LoadErrorLine());
            break;
        }
    }
    Messages().Error(text);
}

// Can be called repeatedly: without a thread it does no more than stop the timer.
void Tupload_firmware::FormClose()
{
    ui_.Timer1->stop();
    if (!bootThread_)
        return;
    // The end is requested before the wait, which blocks the window until the thread finishes. The
    // rejected count is copied out next, because reset destroys the object that holds it.
    bootThread_->RequestEnd();
    bootThread_->wait();  // the exchange in progress is bounded in time
    rejected_ = bootThread_->RejectedLines();
    bootThread_.reset();
}
