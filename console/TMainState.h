#pragma once
// The state the main window keeps, in one value type per owner: the settings read from the
// configuration, the unit's link state, the program and lot transfer, the run figures, the end of
// lot, the periodic reads and the barcode reader's watch. The archives' connection and tables are
// held beside them. The members keep the original names.
#include "console/RemoteGuard.h"
#include "link/Global.h"
#include "lots/LotReport.h"
#include "setup/TInstallSettings.h"
#include "setup/TProgramParams.h"
#include "storage/TLotRecord.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class MySqlConnection;
class QTcpSocket;

// CurrentProgramNumber before the unit has reported a program.
inline constexpr int kNoProgramKnown = 9999;
// The main loop polls the unit every this many ticks.
inline constexpr int kPollTicks = 12;
// Polls in a minute of the periodic totals and traceability countdowns; the traceability record's
// countdown starts at one minute.
inline constexpr int kPollsPerMinute = 44;
// Ticks between two pings of the barcode reader.
inline constexpr int kBarcodePingTicks = 100;

// An automatic end of lot that could not complete waits this many polls in the end state before
// it is tried again.
inline constexpr int kAutoEndRetryPolls = 10;

// Who owns the serial port in the main loop (LoopMode).
enum class LoopMode : int {
    Poll = 0,      // the status poll every kPollTicks ticks
    CellTest = 1,  // the service tools' test displays
    StoredTest = 2,
    LineCalibration = 3,
    EncoderTest = 4,
    EmptyCupTest = 5,
    Oscilloscope = 6,
    Hold = 99,  // a handler talks to the unit itself: no poll, no test display
};

// What the transfer sends, one line per tick (SendMode).
enum class SendMode : int {
    None = 0,
    Program = 1,              // the F, G and H lines of a program
    Preloads = 2,             // the V preload lines of a lot
    ProgramThenPreloads = 3,  // a lot: its program, then its preloads
};

// The settings read from the operator configuration (qz8l.ini / qz8.ini) and the start switch;
// the installation values are those the installation dialog edits.
struct TMainSettings : TInstallSettings {
    bool OldBoardMode = false;  // "-o": older control unit, 9600 baud, 4-line c31.cfg
    int WeightMultiplier = 0;   // grams per control-unit weight unit; 0 none
    bool ShowHourlyProduction = false;
    std::optional<QString> InstallPassword;
    QString AboutNotice;
    QString BarcodeReaderAddress;
    // The identification line of the remote client; empty: no remote login. Never logged or shown.
    QString RemoteClientId;
    bool LotsInMySQL = false;
    bool ProducersInMySQL = false;
    bool ProgramsInMySQL = false;
    QString MySqlHost;
    QString MySqlUser;
    QString MySqlPassword;
    QString LotTableName;
    QString ProgramTableName;
    QString ProducerTableName;
    TProgramParams ProgramParams;
    std::array<bool, 16> GradeCorrection{};  // [1..15]: the grades whose correction is in force
};

// The control unit as the status polls know it.
struct UnitLinkState {
    ::LoopMode LoopMode = ::LoopMode::Poll;
    int PollTick = 1;
    bool ControlUnitOn = false;  // the last status poll was answered
    rcStateMachine StateRecord;  // the last answered status reply
    int MachineState = 0;
    bool BoardIdentified = false;
    QString FirmwareVersion;
    int BoardType = 0;
    QString BoardTypeName;
    bool BoardInitPending = false;
    bool LineCountChanged = false;
    int CurrentProgramNumber = kNoProgramKnown;  // 0 none
    // The unit has reported a working state (4 or 5) since start-up.
    bool WorkingStateSeen = false;
    bool BadStatusLogged = false;  // a damaged status reply was logged; cleared by a good one
    bool KappaSendPending = false;
    QString KappaString;
};

// The program and lot transfer: the lines to send and where the transfer stands.
struct TransferState {
    ::SendMode SendMode = ::SendMode::None;
    int SendStep = 0;
    int SendIndex = 0;
    int SendProgress = 0;  // per cent of the phase's lines sent
    QString SendLabel;
    // A line got no echo at all (the unit is off): the transfer waits at that line, and the loop
    // polls, until a poll is answered.
    bool WaitsForUnit = false;
    QString ProgramHeaderCmd;
    std::array<QString, 16> ProgramExitCmds;  // [1..15]
    std::array<QString, 16> ProgramPackCmds;  // [1..15]
    std::array<QString, 13> PreloadCmds;      // [1..12]
    // What StartLot last told the operator about a lot it could not send whole; the same is not told
    // again at every poll. Emptied by a start that sends everything.
    QString StartLotTold;
};

// The run figures, in 64 bits: a multiplier on the unit's counters goes past 32 bits.
struct RunFigures {
    std::array<qint64, 16> RunGradeTotals{};  // [1..15], grams
    qint64 RunWorkedTotal = 0;
    qint64 RunBenchRejects = 0;
    qint64 RunSortingRejects = 0;
    qint64 RunGrandTotal = 0;
    std::array<qint64, 17> ExitWeights{};  // [1..16], control-unit units
    std::array<qint64, 17> ExitPieces{};   // [1..16]
    std::array<qint64, 17> TraceBaseWeights{};
    std::array<qint64, 17> TraceBasePieces{};
    std::array<QString, 17> ExitNames;  // [1..16]
    QString ShownProgramName;
    double RunStartMinutes = 0;
    double RateLastMinutes = 0;
    qint64 RateBaseTotal = 0;
    qint64 RateLastTotal = 0;
    double CostPerMinute = 0;
    qint64 RunCostLire = 0;
    bool CostEnabled = false;  // the labour cost is worked out: set with the costs, kept for the run
    double CostPerKgLire = 0;
    double CostPerKgEuro = 0;
    QString CostTextTitle;
    QString CostTextLire;
    QString CostTextEuro;
    QString ProductionText;
};

// The running lot and its end, by the unit or by the operator.
struct EndOfLotState {
    bool ResumeLotPending = false;  // a started or resumed lot is running
    int ResumeLotNumber = 0;
    bool ZeroAfterEndOfLot = true;
    bool EndStateSeen = false;
    bool AutoEndOfLot = false;     // the unit ended the lot; the end of lot is due
    bool EndOfLotBusy = false;     // the tick's automatic end of lot runs
    bool EndOfLotRunning = false;  // an end of lot runs, automatic or the operator's
    int AutoEndRetryPolls = 0;
    bool AutoEndFailed = false;  // the pending automatic end has failed at least once
    int AutoEndCounter = 0;
    // The run state as start-up read it, or as the end of a lot last wrote it.
    bool RunStateRead = false;
    TLotRecord RunStateLot;
    // The running lot's header as Dati Bolla keeps it: lot code, producer code and name, note.
    TLotRecord RunHeader;
    // The ended lot's figures as the lot form was filled with them, their unit and the end's moment.
    LotReportFigures EndedLotFigures;
};

// The periodic totals and traceability reads, and the barcode reader's queues and watch.
struct PeriodicState {
    int TotalsCountdown = 0;
    int TraceCountdown = kPollsPerMinute;
    int TraceRecordCounter = 1;
    // The day whose records in the traceability folders the numbering has already gone past.
    QString TraceNumbersCheckedDay;
    double LastTraceTime = 0;
    int ShownCodeCountP = 0;
    int ShownCodeCountC = 0;
    QString LastBarcodeText;
    int PingCountdown = kBarcodePingTicks;
    bool BarcodeReaderOk = false;
};

// The remote test the server runs (RemoteMode); it belongs to the console, not to a connection.
enum class RemoteTest : int {
    None = 0,
    CellTest = 1,
    StoredTest = 2,
    Oscilloscope = 3,
};

// One connection of the remote-control server.
struct RemoteConnection {
    quint64 Id = 0;  // in the order the connections came
    QTcpSocket* Socket = nullptr;
    bool RemoteLoggedIn = false;
    int UnendedBytes = 0;  // bytes received since the last line end
    QString Peer;          // the client's address, for the log
    // Clock seconds since it connected or logged out.
    double NotLoggedInSince = 0;
    // Identification lines refused.
    int Refusals = 0;
    // A refused login's reply waits for its delay; lines that come meanwhile are dropped.
    bool Held = false;
    double HeldSince = 0;
    double HeldFor = 0;
};

// The remote-control server's connections and the remote test in progress.
struct RemoteState {
    RemoteTest RemoteMode = RemoteTest::None;
    std::vector<RemoteConnection> Connections;
    quint64 NextId = 1;
    quint64 TraceClientId = 0;  // the connection that started the remote oscilloscope
    RemoteGuard::LogLimiter Log;
    RemoteGuard::RefusalDelays Delays;
};

// The archives in MySQL: the connection and the lot, producer and program tables.
struct ArchiveConnection {
    std::unique_ptr<MySqlConnection> DatabaseBolle;
    std::unique_ptr<Dataset> Tablebolle;
    std::unique_ptr<Dataset> tableprod;
    std::unique_ptr<Dataset> tableprog;
};
