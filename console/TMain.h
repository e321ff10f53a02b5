#pragma once
// The main window: the run console and the run state that every subsystem consults.
#include "Global.h"
#include "TMainForms.h"
#include "TLotRecord.h"
#include "TProgramRecord.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QTextEdit;
class QTimer;
class TFrame1;
class cQZ98;
class tPolling;
class MySqlConnection;
class Dataset;
class TNewProgram;
struct TSharedState;

class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    TMainForms Forms;
    // The program-wide state: the current lot and program, the lists, the run state, the folders.
    TSharedState& State();

    // --- start-up and shut-down ---
    // Brings the console from nothing to polling: configuration, run state, link, lists, database.
    // Runs once, when the window is first shown; the timer starts when it has finished.
    void FormShow();
    // Releases the poller, the database and the link; the unit receives nothing.
    void FormClose();
    // Menu Fine: final totals, end of a resumed lot, run state, then the window closes.
    void FineClick();
    // The command-line parameters after the program name (start-up reads "-o" from the first).
    QStringList Arguments;

    // --- configuration ---
    // Operator configuration (qz8l.ini, else qz8.ini in IniFile::SystemFolder()), then c31.cfg.
    void LoadConfig();
    // Writes the settings the program edits; false after an error box when the file cannot be written.
    bool SaveConfig();
    // c31.cfg in the layout of the board in use, and the suffix the 6-line string carries.
    bool SaveMachineConfig();
    void AppendMachineConfigSuffix();
    // True when the entry is the installation password; with no password configured nothing matches.
    bool InstallPasswordMatches(const QString& entry) const;
    // The remote-control server listens while this is on.
    void SetServerActive(bool on);
    bool ServerActive() const { return serverActive_; }

    // --- main loop ---
    void Timer1Timer();
    QTimer* Timer1;

    // --- run commands ---
    void Totali1Click();
    // The totals read behind Totali1Click; false when the unit's totals did not come.
    bool ReadTotals();
    void Start1Click();
    // The zeroing behind Start1Click, confirmed by the totals read after it.
    enum class Zeroing { Declined, Confirmed, NotConfirmed };
    Zeroing ZeroUnitTotals();
    void Costi1Click();
    void Partita1Click();
    void Tracciabilita1Click();
    void uploadfirmwareClick();

    // --- programs: the programs file and table, the editor, the program menu, the transfer
    //     (TMainPrograms.cpp, TMainProgramMenu.cpp, TMainTransfer.cpp) ---
    void LoadProgramList();
    // The program list and the picker's entries from the store in use.
    void FillProgramList();
    // Loads a program into the current-program record and the editor; false when it cannot be loaded.
    bool LoadProgram(int number);
    // The editor into the current-program record and the store in use; false after an error box.
    bool SaveProgram(int number);
    void ClearProgramEditor();
    // The lowest program number the store in use does not hold; 100 when 1 to 99 are all taken,
    // 0 after an error box.
    int NextFreeProgramCode();
    // True when a stored lot names the program; *failed (when given) is set when the lots could not be read.
    bool ProgramUsedByLots(int number, bool* failed = nullptr);
    // The F, G and H payloads of CurrentProgramNumber from the editor; false after an error box.
    bool BuildProgramCommands();
    void SendProgram(int number);
    // One line of a program or lot transfer per tick.
    void TransferStep();
    // Resends the program of a lot (0: the run state's program) and preloads its counters.
    void StartLot(int lotNumber);
    void Programma1Click();
    void Nuovo1Click();
    void Modifica1Click();
    void Copia1Click();
    void Cancella1Click();
    void ModificaPU1Click();
    QString ProgramHeaderCmd;
    std::array<QString, 16> ProgramExitCmds;  // [1..15]
    std::array<QString, 16> ProgramPackCmds;  // [1..15]
    QString SendLabel;
    // The editor that loads fill and the transfer reads: the program editor, or while the operator
    // has it open a spare one, so that nothing changes what the operator is editing.
    TNewProgram* WorkingEditor();
    // What StartLot last told the operator about a lot it could not send whole; the same is not told
    // again at every poll. Emptied by a start that sends everything.
    QString StartLotTold;
private:
    bool BuildCommands(QString* error);
    void TellStartLot(const QString& text);
    void ArmProgramTransfer();
    bool SendProgramLine(const QString& letter, const QString& payload);
    bool ShowEditor();
    // The first free program number; 0 after a box, also when 1 to 99 are all taken.
    int NewProgramNumber();
    int PickProgram(const QString& caption, int helpContext);
    Dataset* OpenTable(const std::unique_ptr<Dataset>& table);
    TNewProgram* spareEditor_ = nullptr;
    TProgramRecord editorRecord_;  // the record the program editor was filled from
public:
    // --- end of programs ---

    // --- lots: the lot file and table, the lot form, producers (TMainLots.cpp) ---
    void FillProducerList();
    void FillProducerComboData();
    void FillLotList();
    int NextFreeLotNumber();
    bool SaveLot(int number);
    void PrintLotReport(int number, const QString& title);
    // Stored lot n into the current lot and the preload payloads; false when its program is gone.
    bool LoadLot(int number);
    // The same with the lot number as decimal text.
    bool LoadLot(const QString& numberText);
    // The lot form reset for a new lot.
    void ClearNewLotForm();
    // The lot form's program and producer combos, in the order of the program and producer lists.
    void FillProgramCombo();
    void FillProducerComboLot();
    // Lavorazione > Dati (F3) and Lavorazione > Riprende Bolla.
    void Dati1Click();
    void Riprende1Click();
    // The number the resumed lot is to be stored under: where its record stands now in bolle.dat,
    // 0 when the lot is no longer there (it is then stored as a new lot).
    int ResumedLotNumber();
    // The declared weight the archive holds for lot n; empty when it holds no such lot.
    QString StoredDeclaredWeight(int number);
    // Keeps what record n of bolle.dat holds now, so that the lot is found again after a delete.
    void RememberLotRecord(int number);
    std::shared_ptr<class ResumedLotRecords> ResumedRecords;
    // --- end of lots ---

    // --- grade table ---
    void ShowProgram();
    void ShowTotals();
    void ShowProgramInStatusBar(int number);

    // --- status bar ---
    QLabel* StatusPanel(int index) const { return panels_[size_t(index)]; }
    void SetStatusText(int index, const QString& text);
    // True while the unit answers; otherwise the operator is told and the command ends.
    bool UnitAnswers();

    // --- settings read from the configuration ---
    bool OldBoardMode = false;  // "-o": older control unit, 9600 baud, 4-line c31.cfg
    int WeightMultiplier = 0;   // grams per control-unit weight unit; 0 none
    bool ShowHourlyProduction = false;
    std::optional<QString> InstallPassword;
    bool InstallLoggedIn = false;
    QString AboutNotice;
    int EncoderDirection = 0;  // 0 anticlockwise, 1 clockwise
    int TareDelay = 0;
    int FcDistance = 0;
    int PointGest = 0;
    int MagnetThreeStep = 0;
    int MagnetDuration = 0;
    int TareIncStep = 1;
    bool TarePerCup = false;
    bool TareIncremental = false;
    QString BarcodeReaderAddress;
    bool LotsInMySQL = false;
    bool ProducersInMySQL = false;
    bool ProgramsInMySQL = false;
    QString MySqlHost;
    QString MySqlUser;
    QString MySqlPassword;
    QString LotTableName;
    QString ProgramTableName;
    QString ProducerTableName;

    // --- run state ---
    std::unique_ptr<cQZ98> UnitLink;
    std::unique_ptr<tPolling> BarcodeThread;
    QString ExePath;
    int LoopMode = 0;     // 0 poll, 1..6 a test display, 99 hold
    int PollTick = 1;
    int ControlUnitOn = 0;
    rcStateMachine StateRecord;
    int MachineState = 0;
    int BoardIdentified = 0;
    QString FirmwareVersion;
    int BoardType = 0;
    QString BoardTypeName;
    int BoardInitPending = 0;
    int LineCountChanged = 0;
    int CurrentProgramNumber = 9999;  // 9999 no program known yet, 0 none
    int ResumeLotPending = 0;
    int ResumeLotNumber = 0;
    int ZeroAfterEndOfLot = 1;
    int EndStateSeen = 0;
    int AutoEndOfLot = 0;
    int EndOfLotBusy = 0;
    // An automatic end of lot that could not complete waits this many polls in the end state
    // before it is tried again.
    static constexpr int kAutoEndRetryPolls = 10;
    int AutoEndRetryPolls = 0;
    bool AutoEndFailed = false;  // the pending automatic end has failed at least once
    // The unit has reported a working state (4 or 5) since start-up.
    bool WorkingStateSeen = false;
    // The run state as start-up read it, or as the end of a lot last wrote it.
    bool RunStateRead = false;
    TLotRecord RunStateLot;
    bool BadStatusLogged = false;  // a damaged status reply was logged; cleared by a good one
    int TotalsCountdown = 0;
    int TraceCountdown = 44;
    int TraceRecordCounter = 1;
    int KappaSendPending = 0;
    QString KappaString;
    int ShownCodeCountP = 0;
    int ShownCodeCountC = 0;
    QString LastBarcodeText;
    int PingCountdown = 100;
    int BarcodeReaderOk = 0;
    // program and lot transfer (programs)
    int SendMode = 0;
    int SendStep = 0;
    int SendIndex = 0;
    int SendProgress = 0;
    std::array<QString, 13> PreloadCmds;  // [1..12]
    // run figures, in 64 bits: a multiplier on the unit's counters goes past 32 bits
    std::array<qint64, 16> RunGradeTotals{};  // [1..15], grams
    qint64 RunWorkedTotal = 0;
    qint64 RunBenchRejects = 0;
    qint64 RunSortingRejects = 0;
    qint64 RunGrandTotal = 0;
    std::array<qint64, 17> ExitWeights{};  // [1..16], control-unit units
    std::array<qint64, 17> ExitPieces{};   // [1..16]
    std::array<qint64, 17> TraceBaseWeights{};
    std::array<qint64, 17> TraceBasePieces{};
    std::array<QString, 17> ExitNames;     // [1..16]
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
    double LastTraceTime = 0;
    int AutoEndCounter = 0;
    QString CostTextTitle;
    QString CostTextLire;
    QString CostTextEuro;
    QString ProductionText;

    // --- database ---
    std::unique_ptr<MySqlConnection> DatabaseBolle;
    std::unique_ptr<Dataset> Tablebolle;
    std::unique_ptr<Dataset> tableprod;
    std::unique_ptr<Dataset> tableprog;
    // Opens the connection and the three tables, as start-up does; false when it gave up.
    bool OpenDatabase();
    void CloseDatabase();

    // --- components ---
    TFrame1* Frame11;
    QTextEdit* Memo1;
    QLabel* Blocco_tracc;
    QLabel* cntfinlav;
    // Menus and menu items by component name.
    QAction* Item(const QString& name) const;
    QMenu* Lavorazione;
    QMenu* Assistenza1;
    QMenu* Produttori1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void BuildStatusBar();
    void PollStatus();
    void AnsweredPoll();
    void IdentifyBoard();
    void BoardSetUp();
    void InitialiseBoard();
    void WorkingState();
    void UnansweredPoll();
    void FinishPendingZeroing();
    void PostponeAutoEnd(const QString& why);
    // The run state after a lot was stored: no pending lot, no header, the totals 0 (or those the
    // display shows), and the zeroing the unit is owed (empty when none).
    void SaveRunStateAfterLot(const QString& zeroing, bool totalsFromDisplay);
    // The header of stored lot n (code, producer code and name, note); false when it is not found.
    bool StoredLotHeader(int number, TLotRecord& header);
    void ShowBarcodes();
    void LoadLogos();
    void TakeCosts();

    std::array<QLabel*, 4> panels_{};
    QHash<QString, QAction*> items_;  // menu items by component name
    bool serverActive_ = false;
    bool started_ = false;
    bool closed_ = false;
    bool inTick_ = false;
    std::unique_ptr<TSharedState> state_;
};
