// The test-procedure commands of the link: the starts and stops of the procedures that report
// through a reader thread, their getters, and the cell request.
#include "link/cQZ98.h"

#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

namespace {
const char kCR = '\r';
const QChar kESC(27);

QString Line(const QString& text)
{
    return text + QChar(kCR);
}
}  // namespace

// A reader counts only once it has started. StartEmptyCups can leave one made but not begun after
// a failed send, and that one must not hold up SendCommand, which writes nothing while this is
// true.
bool cQZ98::ReaderRunning() const
{
    return (TraceThread && TraceThread->Started()) || (EmptyCupsThread && EmptyCupsThread->Started()) ||
           (CalibrationThread && CalibrationThread->Started()) || (StoredTestThread && StoredTestThread->Started()) ||
           (EncoderThread && EncoderThread->Started());
}

void cQZ98::EndReaders()
{
    // Each release asks its body to end and waits for it.
    TraceThread.reset();
    EmptyCupsThread.reset();
    CalibrationThread.reset();
    StoredTestThread.reset();
    EncoderThread.reset();
}

bool cQZ98::StartTrace(const QString& argument)
{
    if (!SendCommand(Line(QStringLiteral("O") + argument), 1)) {
        Fail(QStringLiteral("Il comando di traccia grafica non è stato inviato correttamente"));
        return false;
    }
    // The reader is made only after the echo has been awaited, so it does not take the echo for
    // trace data. SendCommand has already refused if a reader was running, so this assignment
    // cannot end a live one.
    TraceThread = std::make_unique<tTracciaGrafica>(*Port);
    TraceThread->Begin();
    return true;
}

bool cQZ98::StopTrace()
{
    const bool present = TraceThread != nullptr;
    // The reader must go before the send, because SendCommand writes nothing while one runs. The
    // other stops that end a reader keep the same order.
    TraceThread.reset();
    // ESC goes out even without a reader, but a failed send is reported only when there was a
    // trace to end.
    if (!SendCommand(QString(kESC), 0) && present)
        Messages().Error(QStringLiteral("Termina Oscilloscopio non eseguito..."));
    return present;
}

std::unique_ptr<rcTracciaGrafica> cQZ98::GetTraceRecord()
{
    if (!TraceThread)
        return nullptr;
    QString raw;
    std::unique_ptr<rcTracciaGrafica> record = TraceThread->PopRecord(&raw);
    if (record)
        AppendTraceLog(raw);
    return record;
}

bool cQZ98::StartEmptyCups(const QString& argument)
{
    const QString failed = QStringLiteral("Il comando di controllo tazze vuote non è stato inviato correttamente");
    // SendCommand makes this check too, but too late here: the new reader would already have
    // replaced EmptyCupsThread and ended a running one.
    if (ReaderRunning()) {
        Fail(failed);
        return false;
    }
    // Made before the send; one left unstarted by an earlier failed send is replaced.
    EmptyCupsThread = std::make_unique<tControlloTazzeVuote>(*Port);
    if (!SendCommand(Line(QStringLiteral("N") + argument), 0)) {
        Fail(failed);
        return false;
    }
    EmptyCupsThread->Begin();
    return true;
}

void cQZ98::StopEmptyCups()
{
    // A reader left unstarted by a failed send passes this test as well, so ESC is sent for it
    // too.
    if (!EmptyCupsThread)
        return;
    EmptyCupsThread.reset();
    if (!SendCommand(QString(kESC), 0))
        Messages().Error(QStringLiteral("Il comando di termina tazze vuote non eseguito"));
}

std::unique_ptr<rcCOntrolloTazzeVuote> cQZ98::GetEmptyCupsRecord()
{
    return EmptyCupsThread ? EmptyCupsThread->PopRecord() : nullptr;
}

bool cQZ98::StartLineCalibration(const QString& argument)
{
    if (!SendCommand(Line(QStringLiteral("P") + argument), 0)) {
        Fail(QStringLiteral("Il comando di calibrazione linee non è stato inviato correttamente"));
        return false;
    }
    CalibrationThread = std::make_unique<tCalibrazioneLinee>(*Port);
    CalibrationThread->Begin();
    return true;
}

void cQZ98::StopLineCalibration()
{
    if (!CalibrationThread)
        return;
    CalibrationThread.reset();
    if (!SendCommand(QString(kESC), 0))
        Messages().Error(QStringLiteral("Il comando di termina calibrazione linee non è stato inviato correttamente"));
}

std::unique_ptr<rcCalibrazioneLinee> cQZ98::GetCalibrationRecord()
{
    return CalibrationThread ? CalibrationThread->PopRecord() : nullptr;
}

bool cQZ98::StartStoredTest(quint16 timeout)
{
    if (!SendCommand(QStringLiteral("S\r"), 0)) {
        Fail(QStringLiteral("Il comando S non è stato trasmesso correttamente"));
        return false;
    }
    Delay(kPause);
    QByteArray reply;
    // The acknowledgement is taken here, before the reader exists, so that the reader meets only
    // what follows it.
    if (!CollectReply(reply, timeout)) {
        Fail(QStringLiteral("Il comando S non ha ricevuto una risposta corretta"));
        return false;
    }
    StoredTestThread = std::make_unique<tTestMemorizzato>(*Port);
    StoredTestThread->Begin();
    return true;
}

bool cQZ98::StopStoredTest()
{
    if (!StoredTestThread)
        return false;
    StoredTestThread.reset();
    // The outcome of the send is not looked at: true tells the caller only that a reader was
    // present and has been ended.
    SendCommand(QString(kESC) + QChar(kCR), 0);
    return true;
}

void cQZ98::GetStoredLine(qint32 line, rcTestMemorizzato& out) const
{
    // Without a reader, out is filled by EmptyLine and not from the StoredTest field.
    if (StoredTestThread)
        StoredTestThread->GetLine(line, out);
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
    // Clock::Now() counts in days, so the time-out is scaled by the link unit: 500 units are 500 x
    // 1e-8 day, or 0.432 s.
    const double deadline = Clock::Now() + timeout * Clock::kLinkUnit;
    while (!complete && Clock::Now() <= deadline) {
        QByteArray chunk;
        Port->Read(chunk, cPort::kBufferSize);
        reply += chunk;
        // Both conditions are tested on the joined chunks. A lone CR lacks the letter and "T12"
        // lacks its end, so either one keeps the loop reading.
        complete = reply.contains('T') && reply.endsWith(kCR);
    }
    if (!complete) {
        Fail(QStringLiteral("Il comando T non ha ricevuto una risposta corretta=") + QChar(kCR) + Ansi::Decode(reply) +
             QChar(kCR));
        return false;
    }
    // Whatever came before the first T is cut off: from "\rT12\r" the parser gets "T12\r". The
    // loop has already found a T, so indexOf cannot give -1.
    tTestEncoder::ParseFrame(reply.sliced(reply.indexOf('T')), Encoder);
    EncoderThread = std::make_unique<tTestEncoder>(*Port);
    EncoderThread->Begin();
    return true;
}

bool cQZ98::StopEncoderTest()
{
    if (!EncoderThread)
        return false;
    EncoderThread.reset();
    SendCommand(QString(kESC), 0);
    return true;
}

void cQZ98::GetEncoderValues(rcTestEncoder& out) const
{
    if (EncoderThread)
        EncoderThread->GetValues(out);
    else
        tTestEncoder::EmptyValues(out);
}

// A command that did not go out is reported with its text, while a late or misshapen reply only
// beeps. Cells is written by ParseCells after its length check, so the earlier values survive each
// of these failures.
bool cQZ98::RequestCells(const QString& command, quint16 timeout)
{
    if (!SendCommand(Line(command), 0)) {
        Fail(QStringLiteral("Il comando %1 non è andato a buon fine").arg(command));
        return false;
    }
    QByteArray reply;
    if (!CollectReply(reply, timeout)) {
        Messages().Beep();
        return false;
    }
    if (!ParseCells(reply, Cells)) {
        Messages().Beep();
        return false;
    }
    return true;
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
    // The padding sets a least width, not a limit: 7 gives "007" and 1234 stays "1234".
    const QString digits = QString::number(count).rightJustified(3, QLatin1Char('0'));
    // Bytes left from an earlier count would otherwise be joined to the first line of this one.
    cupCountPending_.clear();
    if (!SendCommand(Line(QStringLiteral("y") + digits), 0)) {
        Fail(QStringLiteral("Il comando y non è stato trasmesso correttamente"));
        return false;
    }
    Delay(kPause);
    const double deadline = Clock::Now() + timeout * Clock::kLinkUnit;
    while (Clock::Now() <= deadline) {
        // Reading one byte at a time leaves whatever follows the CR in the port for
        // ReadCupCountLine. Bytes before the CR are dropped.
        QByteArray b;
        if (Port->Read(b, 1) && !b.isEmpty() && b.at(0) == kCR)
            return true;
        // A lost device ends the wait at once instead of using up the time-out.
        if (!Port->IsUsable())
            break;
    }
    Fail(QStringLiteral("Il comando y non ha ricevuto una risposta corretta"));
    return false;
}

bool cQZ98::StopCupCount()
{
    SendCommand(Line(QString(kESC)), 0);
    cupCountPending_.clear();
    return true;
}

QString cQZ98::ReadCupCountLine(quint16 timeout)
{
    const double deadline = Clock::Now() + timeout * Clock::kLinkUnit;
    // A line already complete in cupCountPending_ is returned without reading the port, so two
    // lines that arrived together serve two calls.
    while (!cupCountPending_.contains(kCR) && Clock::Now() <= deadline) {
        QByteArray chunk;
        Port->Read(chunk, cPort::kBufferSize);
        cupCountPending_ += chunk;
        if (!Port->IsUsable())
            break;
    }
    const qsizetype end = cupCountPending_.indexOf(kCR);
    if (end < 0)
        return QString();
    const QByteArray line = cupCountPending_.left(end + 1);
    // Only the returned line is removed. From "12\r34" the caller gets "12\r", and "34" stays
    // until its own CR arrives in a later call.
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
    QByteArray bytes;
    // The result is dropped and partial text is still handed out, so the caller must look for the
    // closing CR to know that the reply is complete.
    CollectReply(bytes, timeout);
    out = Ansi::Decode(bytes);
}
