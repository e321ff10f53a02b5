#pragma once
// The link to the control unit: one method per command, over one serial port.
// Every wait counts in units of 1e-8 day (0.864 ms).
#include "Global.h"
#include "cPort.h"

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

    cQZ98(quint8 portNumber, int baudRate);
    ~cQZ98();
    cQZ98(const cQZ98&) = delete;
    cQZ98& operator=(const cQZ98&) = delete;

    bool Open();
    void Close();
    // A port that is closed or whose device went away (an adapter unplugged) is opened again, at most
    // once a second; true only when this call opened it, so the caller knows the unit is to be
    // identified again. Port 0 is never opened.
    bool ReopenLostPort();
    void Delay(quint16 count);

    // The framing of every command. Echo mode 0 checks each character's echo, 1 the whole line
    // once the CR is written, 2 checks nothing. A character that cannot be written fails the command.
    bool SendCommand(const QString& text, int echoMode);
    // letter + argument + CR in echo mode 0, no reply; a failure beeps, shows an error box and
    // gives false.
    bool SendSimple(const QString& letter, const QString& argument);
    // Appends to ./oscilloscopio.log when that file exists; never creates it.
    void AppendTraceLog(const QString& text);

    bool ReadState(quint16 timeout);
    void GetState(rcStateMachine& out) const { out = State; }
    bool ReadVersion(quint16 timeout);
    void GetVersion(QString& out) const;
    bool HasVersion() const { return !VersionReply.isEmpty(); }
    bool ReadType(quint16 timeout);
    qint32 GetType() const;
    bool ReadRotation(quint16 timeout);
    qint32 GetRotation() const { return Rotation; }
    bool SetRotation(quint16 timeout, qint32 direction);
    bool SetTareDelay(quint16 timeout, qint32 tareDelay, qint32 fcDistance, qint32 thirdValue);
    bool SetMagnetType(quint16 timeout, qint32 mode);
    bool RequestTotals(quint16 timeout, const QString& argument);
    void GetTotals(rcRichiestaTotali& out) const { out = Totals; }
    bool RequestTotals2(quint16 timeout, const QString& argument);
    void GetTotals2(rcRichiestaTotali& out) const { out = Totals2; }
    bool SetTotalsCounter(quint16 timeout, const QString& data);
    bool SendKappaValues(quint16 timeout, const QString& data);

    // The tare-delay command's fields, "-3" + delay (3) + FC distance (3) + third value (2).
    static QString TareDelayFields(qint32 tareDelay, qint32 fcDistance, qint32 thirdValue);
    // Fills a status record from a complete reply line (its last character the CR). True when the
    // reply has its shape: the state, program, speed, cup and bad-cup fields all digits.
    static bool ParseState(const QString& reply, rcStateMachine& state);
    // Fills a totals record by position. True when the reply has its shape: 120 digits (the fifteen
    // 8-digit totals) and the CR.
    static bool ParseTotals(const QString& reply, rcRichiestaTotali& totals);

    std::unique_ptr<cPort> Port;
    rcStateMachine State;
    rcTestCelle Cells;
    rcTestTaraTazza TareTable;
    rcTestMemorizzato StoredTest;
    rcTestEncoder Encoder;
    rcRichiestaTotali Totals;
    rcRichiestaTotali Totals2;
    QString VersionReply;
    QString TypeReply;
    qint32 Rotation = 0;
    QString LastStatusReply;
    // Whether the last complete status, totals ("V") and totals ("v") replies had their shape; a
    // reply without it fills its record all the same.
    bool StateWellFormed = false;
    bool TotalsWellFormed = false;
    bool Totals2WellFormed = false;

private:
    // Collects a reply line into reply (appending) until its last byte is CR or the time-out passes.
    bool CollectReply(QByteArray& reply, quint16 timeout);
    bool PauseAndCollect(quint16 pause, quint16 timeout, QString& reply);
    // The type and rotation requests: two single characters, each followed by one read, then CR.
    bool ReadTwoStep(const QString& first, const QString& second, quint16 timeout, QString& reply);
    void ApplyRotationReply(const QString& reply);
    void Fail(const QString& text);

    double lastOpen_ = 0;  // Clock::Now() of the last opening attempt; 0 before the first
};
