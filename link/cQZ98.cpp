/*
 * Speaks the unit's serial protocol, in which command characters are echoed one by one and a reply
 * ends with CR. A typical request builds a command, passes it to Send, pauses, gathers the answer
 * with CollectReply and parses it into members for the getters. Send maintains two flags that
 * steer the rest: unitSilent_ shortens the echo wait while the unit appears to be off, and unseen_
 * tells the collecting step that no reply can follow. Nothing is sent while a reader is running.
 */
#include "link/cQZ98.h"

#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QFile>
#include <algorithm>

namespace {
const char kCR = '\r';

// Clock::Now() counts in days, so the count of link units is scaled by kLinkUnit before it is
// added.
double DeadlineAfter(quint16 count)
{
    return Clock::Now() + count * Clock::kLinkUnit;
}
}  // namespace

cQZ98::cQZ98(quint8 portNumber, int baudRate) : port_(std::make_unique<cPort>(portNumber, baudRate))
{
}

cQZ98::~cQZ98()
{
    // The readers have to end before port_ is destroyed along with the other members.
    EndReaders();
}

bool cQZ98::Open()
{
    // Stamped before the attempt, so a failed opening also starts the one-second spacing that
    // ReopenLostPort keeps.
    lastOpen_ = Clock::Now();
    return port_ && port_->Open();
}

bool cQZ98::ReopenLostPort()
{
    // A port with a running reader is left alone, because closing it here would pull it away from
    // that reader.
    if (!port_ || port_->IsUsable() || port_->PortNumber() == 0 || ReaderRunning())
        return false;
    const double now = Clock::Now();
    const double second = 1.0 / Clock::kSecondsPerDay;
    // The test now >= lastOpen_ matters when the clock has been set back: without it, reopening
    // would be blocked until the old time came round again.
    if (lastOpen_ > 0 && now >= lastOpen_ && now - lastOpen_ < second)
        return false;
    port_->Close();
    return Open();
}

void cQZ98::Close()
{
    EndReaders();
    if (port_)
        port_->Close();
}

void cQZ98::Delay(quint16 count)
{
    Clock::SleepUntil(DeadlineAfter(count));
}

void cQZ98::Fail(const QString& text)
{
    Messages().Beep();
    Messages().Error(text);
}

bool cQZ98::SendCommand(const QString& text, int echoMode)
{
    return Send(text, echoMode, false, nullptr);
}

// Sends one line and gives up at the first character if that gets no echo, so the caller can tell
// a silent unit (NoEcho) from a port or transmission failure (Failed).
cQZ98::LineResult cQZ98::SendLine(const QString& text)
{
    bool noEcho = false;
    if (!Send(text, 0, true, &noEcho))
        return LineResult::Failed;
    return noEcho ? LineResult::NoEcho : LineResult::Sent;
}

bool cQZ98::AwaitEcho(char c, quint16 wait)
{
    // The wait sleeps in poll() on the port and wakes only for a byte (or at its deadline).
    const double deadline = DeadlineAfter(wait);
    while (Clock::Now() <= deadline) {
        if (!port_->WaitReadable(Clock::SecondsToSleep(deadline)))
            continue;
        // Bytes other than the expected echo are dropped, so leftovers of an earlier reply are
        // cleared away here.
        QByteArray b;
        if (port_->Read(b, 1) && b.at(0) == c)
            return true;
    }
    return false;
}

// Writes the text character by character, in up to five attempts. With echoMode 0 each character
// before the CR must be echoed before the next one goes out. For a command of three or more
// characters to a unit that has just gone off, the first attempt waits kEcho, the second only
// kSilentEcho, and then Send returns false with unseen_ set. With stopWhenSilent the first missing
// echo already ends the call with true, and noEcho carries the news.
bool cQZ98::Send(const QString& text, int echoMode, bool stopWhenSilent, bool* noEcho)
{
    if (noEcho)
        *noEcho = false;
    unseen_ = false;
    if (ReaderRunning())
        return false;
    const QByteArray bytes = Ansi::Encode(text);
    const int n = bytes.size();
    int attempt = 1;
    for (;;) {
        if (attempt > 5)
            return false;
        int stop = n + 1;  // 1-based position at which the pass ended
        for (int i = 0; i < n; ++i) {
            const char c = bytes[i];
            if (!port_->Write(QByteArray(1, c)))
                return false;  // the port cannot be written: retrying changes nothing
            // The CR ends the pass; in echoMode 0 its own echo is not awaited and may turn up in
            // front of the reply.
            if (c == kCR) {
                if (echoMode == 1) {
                    QByteArray echo;
                    bool ok = false;
                    const double deadline = DeadlineAfter(kEcho);
                    while (Clock::Now() <= deadline) {
                        QByteArray chunk;
                        port_->Read(chunk, n + 5);
                        echo += chunk;
                        if (echo == bytes) {
                            ok = true;
                            break;
                        }
                    }
                    if (!ok) {
                        port_->Write(QByteArray(1, kCR));
                        ++attempt;
                    }
                }
                stop = i + 1;
                break;
            }
            if (echoMode == 0) {
                // While the unit is taken to be off, the first character of an attempt waits only
                // briefly for its echo.
                const bool wasSilent = i == 0 && unitSilent_;
                if (!AwaitEcho(c, wasSilent ? kSilentEcho : kEcho)) {
                    // Closes the partial command with a CR, so that a repeat starts from the first
                    // character on a new line.
                    port_->Write(QByteArray(1, kCR));
                    if (i == 0) {
                        if (attempt == 1 && noEcho)
                            *noEcho = true;
                        unitSilent_ = true;
                        if (attempt == 1 && stopWhenSilent)
                            return true;
                        // The unit has not seen the command: it is not repeated, and no reply
                        // follows it. One of one or two characters still counts as sent.
                        if (wasSilent) {
                            unseen_ = true;
                            return n <= 2;
                        }
                    }
                    ++attempt;
                    stop = i + 1;
                    break;
                }
                // Any echo proves the unit is on again, and the next command gets the full wait.
                unitSilent_ = false;
            }
        }
        // Only a pass that broke off before the last two characters is repeated. For "V12\r" (n =
        // 4) a missing echo of 'V' or '1' gives stop 1 or 2 and a new attempt; one of '2' gives
        // stop 3 and counts as sent.
        if (stop < n - 1)
            continue;
        return true;
    }
}

// Appends to what reply already holds, which ReadTwoStep relies on to keep bytes that came between
// its steps. Success means that the collected bytes end with CR at the end of a read; on failure
// the partial bytes stay in reply.
bool cQZ98::CollectReply(QByteArray& reply, quint16 timeout)
{
    if (unseen_)
        return false;
    const double deadline = DeadlineAfter(timeout);
    while (Clock::Now() <= deadline) {
        QByteArray chunk;
        port_->Read(chunk, cPort::kBufferSize);
        reply += chunk;
        if (!reply.isEmpty() && reply.endsWith(kCR))
            return true;
        // A device that went away sends nothing more: the wait ends here, not at its deadline.
        if (!port_->IsUsable())
            return false;
    }
    return false;
}

bool cQZ98::PauseAndCollect(quint16 pause, quint16 timeout, QString& reply)
{
    Delay(pause);
    QByteArray bytes;
    const bool ok = CollectReply(bytes, timeout);
    // Decoded even after a timeout, so the caller gets the partial text along with false.
    reply = Ansi::Decode(bytes);
    return ok;
}

bool cQZ98::SendSimple(const QString& letter, const QString& argument)
{
    if (SendCommand(letter + argument + QChar(kCR), 0))
        return true;
    Fail(QStringLiteral("Il comando %1 non è andato a buon fine").arg(letter));
    return false;
}

void cQZ98::AppendTraceLog(const QString& text)
{
    QFile file(QStringLiteral("oscilloscopio.log"));
    // Logging happens only if the file is already there; the test is needed because opening for
    // ReadWrite would create it.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadWrite))
        return;
    // ReadWrite keeps the old contents but starts at the beginning, so without the seek the new
    // text would overwrite the oldest entries.
    file.seek(file.size());
    file.write(Ansi::Encode(text));
    file.close();
}

namespace {
bool AllDigits(const QString& text, qsizetype width)
{
    if (text.size() != width)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
}  // namespace

// Cuts the reply at fixed positions: "30104210120003\r" gives state 3, program 01, speed 042, flag
// 1, cup 012 and bad cups 0003. The fields are stored even when the result is false; a short reply
// leaves the missing ones empty, which fails the digit test. Flag and Fc are not checked.
bool cQZ98::ParseState(const QString& reply, rcStateMachine& state)
{
    state.State = reply.mid(0, 1);
    state.Program = reply.mid(1, 2);
    state.Speed = reply.mid(3, 3);
    state.Flag = reply.mid(6, 1);
    state.Cup = reply.mid(7, 3);
    state.BadCups = reply.mid(10, 4);
    // Position 14 holds either the closing CR (13) or the first character of the optional block.
    const bool hasFc = reply.size() >= 15 && reply.at(14).unicode() > 13;
    for (int i = 0; i < 5; ++i)
        state.Fc[i] = hasFc ? reply.mid(14 + 3 * i, 3) : QString();
    return AllDigits(state.State, 1) && AllDigits(state.Program, 2) && AllDigits(state.Speed, 3) &&
           AllDigits(state.Cup, 3) && AllDigits(state.BadCups, 4);
}

// A well-formed reply is 121 characters: 15 totals of 8 digits and a CR. Total 1 starts at 0,
// total 2 at 8 and total 15 at 112. As in ParseState, the fields are filled even if the shape is
// wrong.
bool cQZ98::ParseTotals(const QString& reply, rcRichiestaTotali& totals)
{
    totals.Tipo = reply.mid(1, 1);
    bool shaped = reply.size() == 15 * 8 + 1 && reply.back() == QLatin1Char(kCR);
    for (int i = 1; i <= 15; ++i) {
        totals.Totali[i] = reply.mid(8 * i - 8, 8);
        shaped = shaped && AllDigits(totals.Totali[i], 8);
    }
    return shaped;
}

bool cQZ98::ReadState(quint16 timeout)
{
    // While the unit is taken to be off the poll waits only briefly for its echo, and one that
    // does not come ends it: no reply follows a command the unit has not seen.
    const bool silent = unitSilent_;
    bool noEcho = false;
    if (!Send(QStringLiteral("A\r"), 0, true, &noEcho)) {
        lastStatusReply_.clear();
        return false;
    }
    // Both conditions are needed: a unit that was answering until now still gets the full reply
    // wait after one missed echo, and only the next poll is cut short.
    if (noEcho && silent) {
        lastStatusReply_.clear();
        return false;
    }
    Delay(kPause);
    QByteArray bytes;
    if (!CollectReply(bytes, timeout)) {
        // Keeps the partial reply for the caller, whereas the exits above clear it because nothing
        // was received.
        lastStatusReply_ = Ansi::Decode(bytes);
        return false;
    }
    // A badly formed reply still returns true; stateWellFormed_ tells the difference.
    stateWellFormed_ = ParseState(Ansi::Decode(bytes), state_);
    return true;
}

// The stored version changes only on success, so after a failed request GetVersion still gives the
// previous one.
bool cQZ98::ReadVersion(quint16 timeout)
{
    if (!SendCommand(QStringLiteral(">0\r"), 0))
        return false;
    QString reply;
    if (!PauseAndCollect(kPause, timeout, reply)) {
        Messages().Beep();
        return false;
    }
    versionReply_ = reply;
    return true;
}

void cQZ98::GetVersion(QString& out) const
{
    // Drops the closing CR, which CollectReply guarantees to be the last character.
    out = versionReply_.isEmpty() ? QString() : versionReply_.left(versionReply_.size() - 1);
}

// Sends the two characters and the CR as three separate commands and gathers whatever arrives
// between them in front of the final reply.
bool cQZ98::ReadTwoStep(const QString& first, const QString& second, quint16 timeout, QString& reply)
{
    QByteArray bytes;
    QByteArray chunk;
    reply.clear();
    // A step the unit has not seen is read no reply; the steps still go out, and the request fails.
    bool unseen = false;
    if (!SendCommand(first, 0))
        return false;
    // Has to be saved after each step because Send resets unseen_ at its start; the last step, a
    // bare CR, awaits no echo and would leave it false.
    unseen = unseen_;
    if (!unseen)
        port_->Read(chunk, cPort::kBufferSize);
    bytes += chunk;
    if (!SendCommand(second, 0))
        return false;
    unseen = unseen || unseen_;
    chunk.clear();
    if (!unseen)
        port_->Read(chunk, cPort::kBufferSize);
    bytes += chunk;
    if (!SendCommand(QString(QChar(kCR)), 0))
        return false;
    if (unseen)
        return false;
    Delay(kPause);
    const bool ok = CollectReply(bytes, timeout);
    reply = Ansi::Decode(bytes);
    return ok;
}

bool cQZ98::ReadType(quint16 timeout)
{
    QString reply;
    if (!ReadTwoStep(QStringLiteral(">"), QStringLiteral("1"), timeout, reply)) {
        Fail(QStringLiteral("Il comando di type non ha ricevuto una risposta corretta"));
        return false;
    }
    typeReply_ = reply;
    return true;
}

// Gives 0 unless the first character is above '0' and a second one follows; the type is then that
// second digit plus one. "13\r" gives 4, "10\r" gives 1 and "03\r" gives 0.
qint32 cQZ98::GetType() const
{
    if (typeReply_.isEmpty() || typeReply_.at(0).unicode() <= 48 || typeReply_.size() < 2)
        return 0;
    return qint32(typeReply_.at(1).unicode()) - 48 + 1;
}

void cQZ98::ApplyRotationReply(const QString& reply)
{
    // The character just before the final CR: '0' anticlockwise, anything else clockwise.
    rotation_ = (reply.size() >= 2 && reply.at(reply.size() - 2) == QLatin1Char('0')) ? 0 : 1;
}

bool cQZ98::ReadRotation(quint16 timeout)
{
    QString reply;
    if (!ReadTwoStep(QStringLiteral("-"), QStringLiteral("2"), timeout, reply)) {
        Fail(QStringLiteral("Il comando di rotazione non ha ricevuto una risposta corretta"));
        return false;
    }
    ApplyRotationReply(reply);
    return true;
}

// rotation_ is taken from the unit's answer, not from the requested direction, so it shows what
// the unit reported.
bool cQZ98::SetRotation(quint16 timeout, qint32 direction)
{
    const QString command = direction != 0 ? QStringLiteral("-1\r") : QStringLiteral("-0\r");
    if (!SendCommand(command, 0)) {
        Fail(QStringLiteral("Il comando di Set rotazione non è stato trasmesso correttamente"));
        return false;
    }
    QString reply;
    if (!PauseAndCollect(kPause, timeout, reply)) {
        Fail(QStringLiteral("Il comando di Set rotazione non ha ricevuto una risposta corretta"));
        return false;
    }
    ApplyRotationReply(reply);
    return true;
}

// Builds eight characters of fixed width: 25, 120 and 3 give "02512003", while 300, -4 and 0 give
// "00000001". The third field has no zero; anything outside 1 to 99 becomes "01".
QString cQZ98::TareDelayFields(qint32 tareDelay, qint32 fcDistance, qint32 thirdValue)
{
    // Each field right-aligned; a value too wide takes the field's fallback, a negative one is 0.
    QString delay = (tareDelay < 256) ? QStringLiteral("%1").arg(std::max(tareDelay, 0), 3) : QStringLiteral("000");
    QString fc = (fcDistance < 999) ? QStringLiteral("%1").arg(std::max(fcDistance, 0), 3) : QStringLiteral("000");
    QString third = (thirdValue >= 1 && thirdValue <= 99) ? QStringLiteral("%1").arg(thirdValue, 2)
                                                          : QStringLiteral("01");
    for (QString* f : {&delay, &fc, &third})
        for (int i = 0; i < f->size() && f->at(i) == QLatin1Char(' '); ++i)
            (*f)[i] = QLatin1Char('0');
    return delay + fc + third;
}

// No reply is read, so timeout has no effect and true means only that the command was sent. The
// pause holds back whatever the caller sends next.
bool cQZ98::SetTareDelay(quint16 timeout, qint32 tareDelay, qint32 fcDistance, qint32 thirdValue)
{
    Q_UNUSED(timeout);
    if (!SendCommand(QStringLiteral("-3") + TareDelayFields(tareDelay, fcDistance, thirdValue) + QChar(kCR), 0)) {
        Fail(QStringLiteral("Il comando di Set Delay Tara non è stato trasmesso correttamente"));
        return false;
    }
    Delay(kPause);
    return true;
}

// Any mode other than 1 selects "-40"; as with SetTareDelay, no reply is read.
bool cQZ98::SetMagnetType(quint16 timeout, qint32 mode)
{
    Q_UNUSED(timeout);
    if (!SendCommand(mode == 1 ? QStringLiteral("-41\r") : QStringLiteral("-40\r"), 0)) {
        Fail(QStringLiteral("Il comando di Set Tipo Magneti non è stato trasmesso correttamente"));
        return false;
    }
    Delay(kPause);
    return true;
}

// Returns true for any reply that ends with CR; a caller has to look at totalsWellFormed_ before
// relying on the numbers.
bool cQZ98::RequestTotals(quint16 timeout, const QString& argument)
{
    if (!SendCommand(QStringLiteral("V") + argument + QChar(kCR), 0)) {
        Fail(QStringLiteral("Il comando V non è stato trasmesso correttamente"));
        return false;
    }
    QString reply;
    if (!PauseAndCollect(kPauseTotals, timeout, reply)) {
        Fail(QStringLiteral("Il comando V non ha ricevuto una risposta corretta"));
        return false;
    }
    totalsWellFormed_ = ParseTotals(reply, totals_);
    return true;
}

// Works like RequestTotals but with a lower-case letter, the shorter kPause, and its own result
// and flag, so the two sets of totals do not overwrite each other.
bool cQZ98::RequestTotals2(quint16 timeout, const QString& argument)
{
    if (!SendCommand(QStringLiteral("v") + argument + QChar(kCR), 0)) {
        Fail(QStringLiteral("Il comando v non è stato trasmesso correttamente"));
        return false;
    }
    QString reply;
    if (!PauseAndCollect(kPause, timeout, reply)) {
        Fail(QStringLiteral("Il comando V non ha ricevuto una risposta corretta"));
        return false;
    }
    totals2WellFormed_ = ParseTotals(reply, totals2_);
    return true;
}

// Uses the same letter as RequestTotals but reads no reply. Blanks become zeros, so a padded
// number such as "  12" goes out as "0012".
bool cQZ98::SetTotalsCounter(quint16 timeout, const QString& data)
{
    Q_UNUSED(timeout);
    QString d = data;
    d.replace(QLatin1Char(' '), QLatin1Char('0'));
    if (!SendCommand(QStringLiteral("V") + d + QChar(kCR), 0)) {
        Fail(QStringLiteral("Il comando V non è stato trasmesso correttamente"));
        return false;
    }
    return true;
}

// Variant of SetTotalsCounter for callers that must notice a silent unit: NoEcho is returned
// without an error message, and only Failed raises one.
cQZ98::LineResult cQZ98::SetTotalsCounterLine(const QString& data)
{
    QString d = data;
    d.replace(QLatin1Char(' '), QLatin1Char('0'));
    const LineResult result = SendLine(QStringLiteral("V") + d + QChar(kCR));
    if (result == LineResult::Failed)
        Fail(QStringLiteral("Il comando V non è stato trasmesso correttamente"));
    return result;
}

// Fills blanks with zeros like the counter commands and reads no reply, so success says nothing
// about whether the unit accepted the values.
bool cQZ98::SendKappaValues(quint16 timeout, const QString& data)
{
    Q_UNUSED(timeout);
    QString d = data;
    d.replace(QLatin1Char(' '), QLatin1Char('0'));
    if (!SendCommand(QStringLiteral("(") + d + QChar(kCR), 0)) {
        Fail(QStringLiteral("Il comando ( non è stato trasmesso correttamente"));
        return false;
    }
    return true;
}
