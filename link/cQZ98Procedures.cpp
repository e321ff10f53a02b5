// The test-procedure commands of the link: the starts and stops of the procedures that report
// through a reader thread, their getters, and the cell request.
#include "link/cQZ98.h"

#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <algorithm>

namespace {
const char kCR = '\r';
const QChar kESC(27);
// A cell reply: six 4-character fields and the CR.
constexpr int kCellReplySize = 6 * 4 + 1;

QString Line(const QString& text)
{
    return text + QChar(kCR);
}

double DeadlineAfter(quint16 count)
{
    return Clock::Now() + count * Clock::kLinkUnit;
}

// The most bytes one read may ask for so that, on a silent line (2 ms + 1 ms per byte), it ends
// by the deadline; at least one.
int ReadSizeBefore(double deadline)
{
    const double ms = (deadline - Clock::Now()) * Clock::kSecondsPerDay * 1000.0;
    return int(std::clamp(ms - 2.0, 1.0, double(cPort::kBufferSize)));
}

// How long a stop waits for the echo of its ESC (link units, 34.6 ms): a tool closes on its stop,
// and a unit that has gone silent must not hold the window for the 4.32 s of a command's echo.
constexpr quint16 kStopEcho = 40;

}  // namespace

// A stop, ESC or ESC CR, framed as every command (each character's echo awaited, the CR's not),
// but with the short echo wait above. A command of one or two characters is never repeated: an
// echo that does not come ends it with the cancelling CR, and it still counts as sent. False only
// when a reader runs or the port cannot be written.
bool cQZ98::SendStop(const QString& text)
{
    if (ReaderRunning())
        return false;
    for (const char c : Ansi::Encode(text)) {
        if (!port_->Write(QByteArray(1, c)))
            return false;
        if (c == kCR)
            return true;
        bool echoed = false;
        const double deadline = DeadlineAfter(kStopEcho);
        while (!echoed && Clock::Now() <= deadline) {
            QByteArray b;
            echoed = port_->Read(b, 1) && b.at(0) == c;
        }
        if (!echoed) {
            port_->Write(QByteArray(1, kCR));
            return true;
        }
    }
    return true;
}

bool cQZ98::ReaderRunning() const
{
    return (traceThread_ && traceThread_->Started()) || (emptyCupsThread_ && emptyCupsThread_->Started()) ||
           (calibrationThread_ && calibrationThread_->Started()) ||
           (storedTestThread_ && storedTestThread_->Started()) || (encoderThread_ && encoderThread_->Started());
}

void cQZ98::EndReaders()
{
    // Each release asks its body to end and waits for it.
    traceThread_.reset();
    emptyCupsThread_.reset();
    calibrationThread_.reset();
    storedTestThread_.reset();
    encoderThread_.reset();
}

// The echo is awaited for 4.32 s; while the unit is taken to be off its first byte only for 26 ms.
// When the echo does not come, the CR that cancels the line is written and the start has failed.
bool cQZ98::SendWholeLine(const QByteArray& line, QByteArray& after)
{
    if (ReaderRunning())
        return false;
    for (const char c : line)
        if (!port_->Write(QByteArray(1, c)))
            return false;
    QByteArray echo;
    const double deadline = DeadlineAfter(kEcho);
    const double firstByte = unitSilent_ ? DeadlineAfter(kSilentEcho) : deadline;
    while (Clock::Now() <= (echo.isEmpty() ? firstByte : deadline)) {
        QByteArray chunk;
        port_->Read(chunk, int(line.size()) + 5);
        echo += chunk;
        // A stray byte before the echo is dropped, as the other commands' echo waits drop it.
        const qsizetype at = echo.indexOf(line);
        if (at >= 0) {
            after = echo.sliced(at + line.size());
            unitSilent_ = false;
            return true;
        }
        if (!port_->IsUsable())
            return false;
    }
    port_->Write(QByteArray(1, kCR));
    if (echo.isEmpty())
        unitSilent_ = true;
    return false;
}

bool cQZ98::StartTrace(const QString& argument)
{
    QByteArray after;
    if (!SendWholeLine(Ansi::Encode(Line(QStringLiteral("O") + argument)), after)) {
        Fail(QStringLiteral("Il comando di traccia grafica non è stato inviato correttamente"));
        return false;
    }
    traceThread_ = std::make_unique<tTracciaGrafica>(*port_);
    // Frames that came with the echo are the reader's first.
    traceThread_->Feed(after);
    traceThread_->Begin();
    return true;
}

bool cQZ98::StopTrace()
{
    const bool present = traceThread_ != nullptr;
    traceThread_.reset();
    if (!SendStop(QString(kESC)) && present)
        Messages().Error(QStringLiteral("Termina Oscilloscopio non eseguito..."));
    return present;
}

std::unique_ptr<rcTracciaGrafica> cQZ98::GetTraceRecord()
{
    if (!traceThread_)
        return nullptr;
    QString raw;
    std::unique_ptr<rcTracciaGrafica> record = traceThread_->PopRecord(&raw);
    if (record)
        AppendTraceLog(raw);
    return record;
}

bool cQZ98::StartEmptyCups(const QString& argument)
{
    const QString failed = QStringLiteral("Il comando di controllo tazze vuote non è stato inviato correttamente");
    if (ReaderRunning()) {
        Fail(failed);
        return false;
    }
    // Made before the send; one left unstarted by an earlier failed send is replaced.
    emptyCupsThread_ = std::make_unique<tControlloTazzeVuote>(*port_);
    if (!SendCommand(Line(QStringLiteral("N") + argument), 0)) {
        Fail(failed);
        return false;
    }
    emptyCupsThread_->Begin();
    return true;
}

void cQZ98::StopEmptyCups()
{
    if (!emptyCupsThread_)
        return;
    emptyCupsThread_.reset();
    if (!SendStop(QString(kESC)))
        Messages().Error(QStringLiteral("Il comando di termina tazze vuote non eseguito"));
}

std::unique_ptr<rcCOntrolloTazzeVuote> cQZ98::GetEmptyCupsRecord()
{
    return emptyCupsThread_ ? emptyCupsThread_->PopRecord() : nullptr;
}

bool cQZ98::StartLineCalibration(const QString& argument)
{
    if (!SendCommand(Line(QStringLiteral("P") + argument), 0)) {
        Fail(QStringLiteral("Il comando di calibrazione linee non è stato inviato correttamente"));
        return false;
    }
    calibrationThread_ = std::make_unique<tCalibrazioneLinee>(*port_);
    calibrationThread_->Begin();
    return true;
}

void cQZ98::StopLineCalibration()
{
    if (!calibrationThread_)
        return;
    calibrationThread_.reset();
    if (!SendStop(QString(kESC)))
        Messages().Error(QStringLiteral("Il comando di termina calibrazione linee non è stato inviato correttamente"));
}

std::unique_ptr<rcCalibrazioneLinee> cQZ98::GetCalibrationRecord()
{
    return calibrationThread_ ? calibrationThread_->PopRecord() : nullptr;
}

bool cQZ98::StartStoredTest(quint16 timeout)
{
    if (!SendCommand(QStringLiteral("S\r"), 0)) {
        Fail(QStringLiteral("Il comando S non è stato trasmesso correttamente"));
        return false;
    }
    Delay(kPause);
    QByteArray reply;
    if (!CollectReply(reply, timeout)) {
        Fail(QStringLiteral("Il comando S non ha ricevuto una risposta corretta"));
        return false;
    }
    storedTestThread_ = std::make_unique<tTestMemorizzato>(*port_);
    storedTestThread_->Begin();
    return true;
}

bool cQZ98::StopStoredTest()
{
    if (!storedTestThread_)
        return false;
    storedTestThread_.reset();
    SendStop(QString(kESC) + QChar(kCR));
    return true;
}

void cQZ98::GetStoredLine(qint32 line, rcTestMemorizzato& out) const
{
    if (storedTestThread_)
        storedTestThread_->GetLine(line, out);
    else
        tTestMemorizzato::EmptyLine(line, out);
}

bool cQZ98::StartEncoderTest(quint16 timeout)
{
    if (!SendCommand(QStringLiteral("T\r"), 0)) {
        Fail(QStringLiteral("Il comando T non è stato trasmesso correttamente"));
        return false;
    }
    Delay(kPause);
    // The first frame is the reply: it must hold the letter and end with CR.
    QByteArray reply;
    bool complete = false;
    const double deadline = Clock::Now() + timeout * Clock::kLinkUnit;
    while (!unseen_ && !complete && Clock::Now() <= deadline) {
        QByteArray chunk;
        port_->Read(chunk, cPort::kBufferSize);
        reply += chunk;
        complete = reply.contains('T') && reply.endsWith(kCR);
    }
    if (!complete) {
        Fail(QStringLiteral("Il comando T non ha ricevuto una risposta corretta=") + QChar(kCR) + Ansi::Decode(reply) +
             QChar(kCR));
        return false;
    }
    tTestEncoder::ParseFrame(reply.sliced(reply.indexOf('T')), encoder_);
    encoderThread_ = std::make_unique<tTestEncoder>(*port_);
    encoderThread_->Begin();
    return true;
}

bool cQZ98::StopEncoderTest()
{
    if (!encoderThread_)
        return false;
    encoderThread_.reset();
    SendStop(QString(kESC));
    return true;
}

void cQZ98::GetEncoderValues(rcTestEncoder& out) const
{
    if (encoderThread_)
        encoderThread_->GetValues(out);
    else
        tTestEncoder::EmptyValues(out);
}

bool cQZ98::RequestCells(const QString& command, quint16 timeout)
{
    CancelCells();
    if (!SendCommand(Line(command), 0)) {
        Fail(QStringLiteral("Il comando %1 non è andato a buon fine").arg(command));
        return false;
    }
    QByteArray reply;
    if (!CollectReply(reply, timeout)) {
        Messages().Beep();
        return false;
    }
    if (!ParseCells(reply, cellValues_)) {
        Messages().Beep();
        return false;
    }
    return true;
}

cQZ98::StepResult cQZ98::StepEcho(SteppedCommand& c, double stepEnd, const QString& failed)
{
    const auto failure = [&] {
        c = SteppedCommand();
        Fail(failed);
        return StepResult::Failed;
    };
    while (c.phase == SteppedCommand::Phase::Echo) {
        const qsizetype n = c.text.size();
        const char ch = c.text.at(c.next);
        if (c.deadline == 0) {
            if (!port_->Write(QByteArray(1, ch)))
                return failure();
            if (ch == kCR)
                return StepResult::Replied;
            c.deadline = DeadlineAfter(kEcho);
        }
        bool echoed = false;
        while (!echoed && Clock::Now() <= c.deadline) {
            if (Clock::Now() > stepEnd)
                return StepResult::Waiting;
            QByteArray b;
            echoed = port_->Read(b, 1) && b.at(0) == ch;
        }
        if (echoed) {
            unitSilent_ = false;
            ++c.next;
            c.deadline = 0;
            continue;
        }
        // No echo: the CR that cancels the command; repeated only when two characters or more follow.
        port_->Write(QByteArray(1, kCR));
        if (c.next == 0)
            unitSilent_ = true;
        if (c.next + 1 >= n - 1)
            return StepResult::Replied;
        if (++c.attempt > 5)
            return failure();
        c.next = 0;
        c.deadline = 0;
    }
    return StepResult::Replied;
}

namespace {
template <class Command>
Command Begun(const QByteArray& text)
{
    Command c;
    c.phase = Command::Phase::Echo;
    c.text = text;
    c.attempt = 1;
    return c;
}
}  // namespace

cQZ98::StepResult cQZ98::StepCells(const QString& command, quint16 timeout, quint16 step)
{
    const double stepEnd = DeadlineAfter(step);
    const QString failed = QStringLiteral("Il comando %1 non è andato a buon fine").arg(command);
    if (cells_.phase == SteppedCommand::Phase::Idle) {
        if (ReaderRunning()) {
            Fail(failed);
            return StepResult::Failed;
        }
        cells_ = Begun<SteppedCommand>(Ansi::Encode(Line(command)));
    }
    if (cells_.phase == SteppedCommand::Phase::Echo) {
        const StepResult sent = StepEcho(cells_, stepEnd, failed);
        if (sent != StepResult::Replied)
            return sent;
        // Without a pause.
        cells_.phase = SteppedCommand::Phase::Reply;
        cells_.deadline = DeadlineAfter(timeout);
    }
    while (Clock::Now() <= cells_.deadline) {
        if (Clock::Now() > stepEnd)
            return StepResult::Waiting;
        QByteArray chunk;
        port_->Read(chunk, std::min(kCellReplySize, ReadSizeBefore(stepEnd)));
        cells_.reply += chunk;
        if (cells_.reply.endsWith(kCR)) {
            const bool parsed = ParseCells(cells_.reply, cellValues_);
            cells_ = SteppedCommand();
            if (!parsed) {
                Messages().Beep();
                return StepResult::Failed;
            }
            return StepResult::Replied;
        }
        if (!port_->IsUsable())
            break;
    }
    cells_ = SteppedCommand();
    Messages().Beep();
    return StepResult::Failed;
}

void cQZ98::CancelCells()
{
    // A character written and its command not yet ended: the unit is told to drop it.
    if (cells_.phase == SteppedCommand::Phase::Echo)
        port_->Write(QByteArray(1, kCR));
    cells_ = SteppedCommand();
}

bool cQZ98::ParseCells(const QByteArray& reply, rcTestCelle& cells)
{
    // Six 4-character fields and the CR; any other length is not a cell reply.
    if (reply.size() != 6 * 4 + 1)
        return false;
    // Fields count from 1 and Celle[0] is left alone. Field 1 starts at byte 0 and field 6 at 4 x
    // 6 - 4 = 20, which ends it just before the CR at byte 24.
    for (int i = 1; i <= 6; ++i)
        cells.Celle[size_t(i)] = Ansi::Decode(reply.mid(4 * i - 4, 4));
    return true;
}

bool cQZ98::StartCupCount(qint32 count, quint16 timeout)
{
    const QString digits = QString::number(count).rightJustified(3, QLatin1Char('0'));
    cupCountPending_.clear();
    if (!SendCommand(Line(QStringLiteral("y") + digits), 0)) {
        Fail(QStringLiteral("Il comando y non è stato trasmesso correttamente"));
        return false;
    }
    Delay(kPause);
    const double deadline = Clock::Now() + timeout * Clock::kLinkUnit;
    while (Clock::Now() <= deadline) {
        QByteArray b;
        if (port_->Read(b, 1) && !b.isEmpty() && b.at(0) == kCR)
            return true;
        if (!port_->IsUsable())
            break;
    }
    Fail(QStringLiteral("Il comando y non ha ricevuto una risposta corretta"));
    return false;
}

cQZ98::StepResult cQZ98::StepCupCountStart(qint32 count, quint16 timeout, quint16 step)
{
    const double stepEnd = DeadlineAfter(step);
    const QString notSent = QStringLiteral("Il comando y non è stato trasmesso correttamente");
    if (cupStart_.phase == SteppedCommand::Phase::Idle) {
        if (ReaderRunning()) {
            Fail(notSent);
            return StepResult::Failed;
        }
        cupCountPending_.clear();
        const QString digits = QString::number(count).rightJustified(3, QLatin1Char('0'));
        cupStart_ = Begun<SteppedCommand>(Ansi::Encode(Line(QStringLiteral("y") + digits)));
    }
    if (cupStart_.phase == SteppedCommand::Phase::Echo) {
        const StepResult sent = StepEcho(cupStart_, stepEnd, notSent);
        if (sent != StepResult::Replied)
            return sent;
        cupStart_.phase = SteppedCommand::Phase::Pause;
        cupStart_.deadline = DeadlineAfter(kPause);
    }
    if (cupStart_.phase == SteppedCommand::Phase::Pause) {
        Clock::SleepUntil(std::min(cupStart_.deadline, stepEnd));
        if (Clock::Now() <= cupStart_.deadline)
            return StepResult::Waiting;
        cupStart_.phase = SteppedCommand::Phase::Reply;
        cupStart_.deadline = DeadlineAfter(timeout);
    }
    // The unit's CR, one byte at a time; the bytes before it are dropped.
    while (Clock::Now() <= cupStart_.deadline) {
        if (Clock::Now() > stepEnd)
            return StepResult::Waiting;
        QByteArray b;
        if (port_->Read(b, 1) && b.at(0) == kCR) {
            cupStart_ = SteppedCommand();
            return StepResult::Replied;
        }
        if (!port_->IsUsable())
            break;
    }
    cupStart_ = SteppedCommand();
    Fail(QStringLiteral("Il comando y non ha ricevuto una risposta corretta"));
    return StepResult::Failed;
}

void cQZ98::CancelCupCountStart()
{
    const SteppedCommand::Phase phase = cupStart_.phase;
    cupStart_ = SteppedCommand();
    if (phase == SteppedCommand::Phase::Echo)
        port_->Write(QByteArray(1, kCR));
    else if (phase != SteppedCommand::Phase::Idle)
        StopCupCount();
}

bool cQZ98::StopCupCount()
{
    SendStop(Line(QString(kESC)));
    cupCountPending_.clear();
    return true;
}

QString cQZ98::ReadCupCountLine(quint16 timeout)
{
    const double deadline = DeadlineAfter(timeout);
    while (!cupCountPending_.contains(kCR) && Clock::Now() <= deadline) {
        QByteArray chunk;
        port_->Read(chunk, ReadSizeBefore(deadline));
        cupCountPending_ += chunk;
        if (!port_->IsUsable())
            break;
    }
    const qsizetype end = cupCountPending_.indexOf(kCR);
    if (end < 0)
        return QString();
    const QByteArray line = cupCountPending_.left(end + 1);
    cupCountPending_.remove(0, end + 1);
    return Ansi::Decode(line);
}

bool cQZ98::RequestCupTares(const QString& argument)
{
    // RequestCells sends the same letter for the cell tares; only the argument tells the two
    // commands apart.
    if (!SendCommand(Line(QStringLiteral("R") + argument), 0)) {
        Fail(QStringLiteral("Il comando tara tazza non è andato a buon fine"));
        return false;
    }
    return true;
}

void cQZ98::ReadReply(quint16 timeout, QString& out)
{
    // Called again and again from the dialogs' idle handlers: no read outlasts the time-out, and
    // bytes already waiting are taken at once whatever the read size.
    QByteArray bytes;
    const double deadline = DeadlineAfter(timeout);
    while (Clock::Now() <= deadline) {
        QByteArray chunk;
        port_->Read(chunk, ReadSizeBefore(deadline));
        bytes += chunk;
        if (bytes.endsWith(kCR) || !port_->IsUsable())
            break;
    }
    out = Ansi::Decode(bytes);
}
