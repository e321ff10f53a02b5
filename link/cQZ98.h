#pragma once
// The link to the control unit: one method per command, over one serial port.
// Every wait counts in units of 1e-8 day (0.864 ms).
#include "link/Global.h"
#include "link/cPort.h"
#include "link/tCalibrazioneLinee.h"
#include "link/tControlloTazzeVuote.h"
#include "link/tTestEncoder.h"
#include "link/tTestMemorizzato.h"
#include "link/tTracciaGrafica.h"

#include <QByteArray>
#include <QString>
#include <memory>

class cQZ98 {
public:
    // Reply time-outs and pauses in use, in link units.
    static constexpr quint16 kPauseTotals = 5;
    static constexpr quint16 kPause = 10;
    static constexpr quint16 kShortReply = 500;
    static constexpr quint16 kEcho = 5000;
    static constexpr quint16 kOperatorTotals = 5000;
    static constexpr quint16 kAutoTotals = 8000;
    static constexpr quint16 kCellReply = 1500;
    static constexpr quint16 kStoredTestReply = 1500;
    static constexpr quint16 kEncoderReply = 500;
    // The wait for the first echo of a command while the unit is taken to be off (26 ms): a unit
    // that answers echoes within a few milliseconds.
    static constexpr quint16 kSilentEcho = 30;

    // How a transfer line went: taken, failed after its attempts (the unit echoed some of it), or
    // not echoed at all (the unit is off; the line was not repeated).
    enum class LineResult { Sent, Failed, NoEcho };

    cQZ98(quint8 portNumber, int baudRate);
    ~cQZ98();
    cQZ98(const cQZ98&) = delete;
    cQZ98& operator=(const cQZ98&) = delete;

    bool Open();
    // Ends every reader still present (they borrow the port), then closes the port.
    void Close();
    // A port that is closed or whose device went away (an adapter unplugged) is opened again, at most
    // once a second; true only when this call opened it, so the caller knows the unit is to be
    // identified again. Port 0 is never opened.
    bool ReopenLostPort();
    void Delay(quint16 count);

    // The framing of every command. Echo mode 0 checks each character's echo, 1 the whole line
    // once the CR is written, 2 checks nothing. A character that cannot be written fails the command.
    // While a test procedure's reader runs, nothing is written and the result is false: the
    // procedure's stop ends the reader before it sends.
    // In echo mode 0, a first character of an attempt that gets no echo at all takes the unit to be
    // off. While it is, the first character waits only kSilentEcho, and without its echo the command
    // ends after its cancelling CR, not repeated: false for three characters or more, true (as sent)
    // for one or two, and no reply is awaited after it.
    bool SendCommand(const QString& text, int echoMode);
    // A line of a program transfer, as SendCommand in echo mode 0, except that a line whose first
    // character gets no echo at all ends there, after its cancelling CR, and is not repeated.
    LineResult SendLine(const QString& text);
    // A command's first character (a poll's, a transfer line's, a trace start's) got no echo at
    // all, and no echo has come since: the unit is taken to be off, and the next command waits only
    // kSilentEcho for its first echo.
    bool UnitSilent() const { return unitSilent_; }
    // letter + argument + CR in echo mode 0, no reply; a failure beeps, shows an error box and
    // gives false.
    bool SendSimple(const QString& letter, const QString& argument);
    // Appends to ./oscilloscopio.log when that file exists; never creates it.
    void AppendTraceLog(const QString& text);

    bool ReadState(quint16 timeout);
    void GetState(rcStateMachine& out) const { out = state_; }
    bool ReadVersion(quint16 timeout);
    void GetVersion(QString& out) const;
    bool HasVersion() const { return !versionReply_.isEmpty(); }
    bool ReadType(quint16 timeout);
    qint32 GetType() const;
    bool ReadRotation(quint16 timeout);
    qint32 GetRotation() const { return rotation_; }
    bool SetRotation(quint16 timeout, qint32 direction);
    bool SetTareDelay(quint16 timeout, qint32 tareDelay, qint32 fcDistance, qint32 thirdValue);
    bool SetMagnetType(quint16 timeout, qint32 mode);
    bool RequestTotals(quint16 timeout, const QString& argument);
    void GetTotals(rcRichiestaTotali& out) const { out = totals_; }
    bool RequestTotals2(quint16 timeout, const QString& argument);
    void GetTotals2(rcRichiestaTotali& out) const { out = totals2_; }
    bool SetTotalsCounter(quint16 timeout, const QString& data);
    // The same as a transfer line (SendLine): a line that gets no echo at all shows nothing.
    LineResult SetTotalsCounterLine(const QString& data);
    bool SendKappaValues(quint16 timeout, const QString& data);

    // The tare-delay command's fields, "-3" + delay (3) + FC distance (3) + third value (2).
    static QString TareDelayFields(qint32 tareDelay, qint32 fcDistance, qint32 thirdValue);
    // Fills a status record from a complete reply line (its last character the CR). True when the
    // reply has its shape: the state, program, speed, cup and bad-cup fields all digits.
    static bool ParseState(const QString& reply, rcStateMachine& state);
    // Fills a totals record by position. True when the reply has its shape: 120 digits (the fifteen
    // 8-digit totals) and the CR.
    static bool ParseTotals(const QString& reply, rcRichiestaTotali& totals);
    // Fills lines 1..6 of a cell record from a complete cell reply; false, with cells unchanged,
    // for a reply of any other length than six 4-character fields and the CR.
    static bool ParseCells(const QByteArray& reply, rcTestCelle& cells);

    // --- test procedures: each start makes a reader on the port, its stop ends it and then sends
    // ESC (ESC CR for the stored test). Only one reader runs at a time. ---
    // "O" + line digit + threshold + CR, its whole echo awaited.
    bool StartTrace(const QString& argument);
    // True when a reader was present (ESC is sent either way).
    bool StopTrace();
    // The oldest trace record, the caller's from then on; none without a reader or a record. Its
    // frame is appended to ./oscilloscopio.log when that file exists.
    std::unique_ptr<rcTracciaGrafica> GetTraceRecord();
    // "N" + limit + CR; the reader is made before the send and started only when it went out.
    bool StartEmptyCups(const QString& argument);
    void StopEmptyCups();
    std::unique_ptr<rcCOntrolloTazzeVuote> GetEmptyCupsRecord();
    // "P" + sample weight + CR.
    bool StartLineCalibration(const QString& argument);
    void StopLineCalibration();
    std::unique_ptr<rcCalibrazioneLinee> GetCalibrationRecord();
    // "S" CR and its acknowledgement line.
    bool StartStoredTest(quint16 timeout);
    bool StopStoredTest();
    void GetStoredLine(qint32 line, rcTestMemorizzato& out) const;
    // "T" CR and its first frame (kept as EncoderReply()).
    bool StartEncoderTest(quint16 timeout);
    bool StopEncoderTest();
    void GetEncoderValues(rcTestEncoder& out) const;
    // "Q" CR (cell values) or "R" CR (cell tares); a reply of six 4-character fields and its CR
    // fills CellsReply(). A reply of any other length beeps, leaves it as it was and gives false.
    bool RequestCells(const QString& command, quint16 timeout);
    void GetCells(rcTestCelle& out) const { out = cellValues_; }
    // The same request taken in steps, for the main loop's cell test: each call goes on with it for
    // about `step` link units (one short read more at most) and comes back, the request's own waits
    // (each echo, the reply's time-out) running on across calls. A call after a finished request
    // starts the next one.
    enum class StepResult { Waiting, Replied, Failed };
    StepResult StepCells(const QString& command, quint16 timeout, quint16 step);
    // Leaves a stepped request unfinished: a command whose echo is still awaited gets the CR that
    // cancels it.
    void CancelCells();
    // "R" + argument + CR: asks for the cup tare table; the caller collects the reply with ReadReply.
    bool RequestCupTares(const QString& argument);
    // Reads until the text collected ends with CR, the time-out passes or the device is gone;
    // returns what came.
    void ReadReply(quint16 timeout, QString& out);
    // A test procedure's reader is running: the port is its.
    // Cup count: "y" + the count (at least 3 digits) + CR, then waits for the unit's CR.
    bool StartCupCount(qint32 count, quint16 timeout);
    // The same start taken in steps, for the dialog: each call goes on with it for about `step` link
    // units and comes back; Replied once the unit's CR has come. A call after a finished start
    // starts a new one.
    StepResult StepCupCountStart(qint32 count, quint16 timeout, quint16 step);
    bool CupCountStarting() const { return cupStart_.phase != SteppedCommand::Phase::Idle; }
    // Leaves a stepped start unfinished: a command whose echo is still awaited gets its cancelling
    // CR; one that has gone out is stopped (ESC CR), as the unit may be counting.
    void CancelCupCountStart();
    // ESC CR; always true.
    bool StopCupCount();
    // The next whole count line (CR included) that the unit has sent, reading for up to timeout;
    // a line that arrives over several reads is joined. Empty when none is complete yet.
    QString ReadCupCountLine(quint16 timeout);
    bool ReaderRunning() const;

    // The last replies as parsed; each record keeps its last fill.
    const rcStateMachine& StateReply() const { return state_; }
    const rcTestCelle& CellsReply() const { return cellValues_; }
    const rcTestEncoder& EncoderReply() const { return encoder_; }
    const rcRichiestaTotali& TotalsReply() const { return totals_; }
    const rcRichiestaTotali& Totals2Reply() const { return totals2_; }
    const QString& VersionReply() const { return versionReply_; }
    const QString& TypeReply() const { return typeReply_; }
    const QString& LastStatusReply() const { return lastStatusReply_; }
    // Whether the last complete status, totals ("V") and totals ("v") replies had their shape; a
    // reply without it fills its record all the same.
    bool StateWellFormed() const { return stateWellFormed_; }
    bool TotalsWellFormed() const { return totalsWellFormed_; }
    bool Totals2WellFormed() const { return totals2WellFormed_; }

private:
    friend class cQZ98TestAccess;

    std::unique_ptr<cPort> port_;
    rcStateMachine state_;
    rcTestCelle cellValues_;
    rcTestEncoder encoder_;
    rcRichiestaTotali totals_;
    rcRichiestaTotali totals2_;
    QString versionReply_;
    QString typeReply_;
    qint32 rotation_ = 0;
    QString lastStatusReply_;
    bool stateWellFormed_ = false;
    bool totalsWellFormed_ = false;
    bool totals2WellFormed_ = false;

    // The readers of the running procedures; each empty while its procedure is not running. They
    // are touched only by the thread that runs the link's commands.
    std::unique_ptr<tTracciaGrafica> traceThread_;
    std::unique_ptr<tControlloTazzeVuote> emptyCupsThread_;
    std::unique_ptr<tCalibrazioneLinee> calibrationThread_;
    std::unique_ptr<tTestMemorizzato> storedTestThread_;
    std::unique_ptr<tTestEncoder> encoderThread_;

    // The framing of SendCommand. stopWhenSilent: a command whose first character gets no echo at
    // all in the first attempt ends there. *noEcho (when given) tells whether that happened.
    bool Send(const QString& text, int echoMode, bool stopWhenSilent, bool* noEcho);
    // The trace start: its characters written one by one, then the whole line awaited as echo.
    // Bytes that follow the echo at once go to `after`.
    bool SendWholeLine(const QByteArray& line, QByteArray& after);
    // Waits for one byte equal to c, dropping any other, until wait units have passed.
    bool AwaitEcho(char c, quint16 wait);
    // Collects a reply line into reply (appending) until its last byte is CR or the time-out passes;
    // none after a command the unit has not seen.
    bool CollectReply(QByteArray& reply, quint16 timeout);
    bool PauseAndCollect(quint16 pause, quint16 timeout, QString& reply);
    // The type and rotation requests: two single characters, each followed by one read, then CR.
    bool ReadTwoStep(const QString& first, const QString& second, quint16 timeout, QString& reply);
    void ApplyRotationReply(const QString& reply);
    void Fail(const QString& text);
    // Ends and releases every reader, sending nothing.
    void EndReaders();
    // A procedure's stop: ESC or ESC CR, each character's echo awaited only briefly.
    bool SendStop(const QString& text);

    // A command taken in steps: the text with its CR, the next character to be echoed, the wait in
    // progress (0 while the next character is still to be written), the reply so far.
    struct SteppedCommand {
        enum class Phase { Idle, Echo, Pause, Reply } phase = Phase::Idle;
        QByteArray text;
        qsizetype next = 0;
        int attempt = 0;
        double deadline = 0;
        QByteArray reply;
    };
    // Goes on writing the command's characters and awaiting their echoes, as SendCommand does, until
    // stepEnd: Waiting while an echo is awaited, Replied once the command has gone out (its CR, or
    // the CR that cancels it where SendCommand would give true), Failed after five attempts or a
    // character that could not be written; a failure ends the command and shows `failed`. Its waits
    // are those of a unit that answers; an echo, or none at all for a first character, tells whether
    // the unit is off.
    StepResult StepEcho(SteppedCommand& command, double stepEnd, const QString& failed);
    SteppedCommand cells_;
    SteppedCommand cupStart_;
    QByteArray cupCountPending_;  // bytes of a count line not yet ended by CR
    double lastOpen_ = 0;         // Clock::Now() of the last opening attempt; 0 before the first
    bool unitSilent_ = false;
    // The last command ended unechoed while the unit was taken to be off: no reply follows it.
    bool unseen_ = false;
};
