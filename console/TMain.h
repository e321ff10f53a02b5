#pragma once
// The main window: the run console and the run state that every subsystem consults.
#include "console/TMainForms.h"
#include "console/TMainState.h"
#include "link/Global.h"
#include "storage/TLotRecord.h"
#include "storage/TProgramRecord.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QDateTime;
class QLabel;
class QMenu;
class QTcpServer;
class QTcpSocket;
class QTextEdit;
class QTimer;
class TFrame1;
class cQZ98;
class tPolling;
class MySqlConnection;
class Dataset;
class Ping;
class TNewProgram;
class TNewBolla;
class LotStore;
struct TSharedState;
struct LotReportFigures;
namespace LotFigures {
struct Shown;
}

class TMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain(QWidget* parent = nullptr);
    ~TMain() override;

    // The program-wide state: the current lot and program, the lists, the run state, the folders.
    const TSharedState& State() const;
    // The command-line parameters after the program name (start-up reads "-o" from the first).
    void SetArguments(const QStringList& arguments) { arguments_ = arguments; }

    // The remote-control server listens (TMainRemote.cpp).
    bool ServerActive() const { return serverActive_; }

    // The zeroing behind Start1Click, confirmed by the totals read after it.
    enum class Zeroing { Declined, Confirmed, NotConfirmed };
    // --- status bar ---
    QLabel* StatusPanel(int index) const { return panels_[size_t(index)]; }

    // --- settings read from the configuration ---
    const TMainSettings& Settings() const { return settings_; }
    // The operator has given the installation password in this session.
    bool InstallLoggedIn() const { return installLoggedIn_; }

    // --- the unit's link state ---
    const UnitLinkState& Link() const { return link_; }

    // --- run figures ---
    const RunFigures& Figures() const { return figures_; }

    // --- the link and the barcode-folder poller ---
    // The link to the unit; null when there is none (no port, or during a firmware upload).
    cQZ98* UnitLink() const { return unitLink_.get(); }
    tPolling* BarcodeThread() const { return barcodeThread_.get(); }
    // The full path of the running executable.
    const QString& ExePath() const { return exePath_; }

    // --- program and lot transfer ---
    const TransferState& Transfer() const { return transfer_; }

    // --- periodic reads and the barcode reader's watch ---
    const PeriodicState& Periodic() const { return periodic_; }

    // --- end of lot ---
    const EndOfLotState& EndOfLot() const { return endOfLot_; }

    // --- database ---
    const ArchiveConnection& Archives() const { return archives_; }
    // The connection and its three tables are open.
    bool DatabaseOpen() const;

    // --- remote-control server ---
    enum class SocketErrorEvent { General, Send, Receive, Accept, Disconnect, Connect };
    const RemoteState& Remote() const { return remote_; }
    // Menus and menu items by component name.
    QAction* Item(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // --- start-up and shut-down ---
    // Brings the console from nothing to polling: configuration, run state, link, lists, database.
    // Runs once, when the window is first shown; the timer starts when it has finished.
    void FormShow();
    // Releases the poller, the database and the link; the unit receives nothing.
    void FormClose();
    // Menu Fine: final totals, end of a resumed lot, run state, then the window closes.
    void FineClick();

    // --- configuration ---
    // Operator configuration (qz8l.ini, else qz8.ini in IniFile::SystemFolder()), then c31.cfg.
    // Reads nothing, after a log line, while a form it fills is missing (Forms.Complete()).
    void LoadConfig();
    // Writes the settings the program edits; false after an error box when the file cannot be written,
    // and false after a log line, writing nothing, while a form it reads is missing.
    bool SaveConfig();
    // c31.cfg in the layout of the board in use; the configuration string is then whole again,
    // with the suffix the 6-line string carries.
    bool SaveMachineConfig();
    // The configuration file LoadConfig reads and SaveConfig writes.
    QString ConfigFileName() const;

    // --- set-up dialogs (TMainSetup.cpp) ---
    // Servizio > Installazione > Calibratrice: warning and password, the settings, then the save,
    // the configuration read back, the link reopened and the board identified and set up again.
    void Impostazione1Click();
    void Programma2Click();
    void CorrezioneCalibri1Click();
    void CalibrazionePianta1Click();
    void Azienda1Click();
    void Costi2Click();
    // The remote-control server listens while this is on (TMainRemote.cpp).
    void SetServerActive(bool on);

    // --- main loop ---
    void Timer1Timer();

    // --- run commands ---
    void Totali1Click();
    // The totals read behind Totali1Click; false when the unit's totals did not come.
    bool ReadTotals();
    void Start1Click();
    Zeroing ZeroUnitTotals();
    void Costi1Click();
    void Partita1Click();
    // One traceability record: the exits' deliveries since the previous one, into both folders.
    void Tracciabilita1Click();
    void uploadfirmwareClick();
    // An unanswered poll showed the boot loader's prompt: the operator is asked before the upload.
    void BootLoaderPrompt();

    // --- the barcode reader's watch and the Aiuto menu (TMainTraceability.cpp) ---
    void Ping2EchoRequest();
    void Ping2EchoReply(int status);
    void Informazioni1Click();
    void Aiuto1Click();
    // Starts the updater with the executable's path, in the data folder, then ends as Fine does.
    void ControlloAggiornamenti1Click();
    void AccessoriOnLine1Click();

    // --- service tools: each owns the port's loop mode while its form is shown ---
    void ControlloCELLE1Click();
    void Memorizzato1Click();
    void Encoder1Click();
    void TabellaTara1Click();
    void Calibrazione1Click();
    void TestMagneti1Click();
    void ControlloTazze1Click();
    void Controllo1Click();
    void ConteggioTazze1Click();
    void Oscilloscopio1Click();
    // The cell values the cell test display or the remote tare test took last.
    const rcTestCelle& CellValues() const { return cellValues_; }

    // --- programs: the programs file and table, the editor, the program menu, the transfer
    //     (TMainPrograms.cpp, TMainProgramMenu.cpp, TMainTransfer.cpp) ---
    void LoadProgramList();
    // The program list and the picker's entries from the store in use.
    void FillProgramList();
    // Loads a program into the current-program record; false when it cannot be loaded.
    bool LoadProgram(int number);
    // The editor into the current-program record and the store in use; false after an error box.
    bool SaveProgram(int number);
    // The editor filled from the current-program record, as the program menu opens it.
    void FillProgramEditor();
    void ClearProgramEditor();
    // The lowest program number the store in use does not hold; 100 when 1 to 99 are all taken,
    // 0 after an error box.
    int NextFreeProgramCode();
    // True when a stored lot names the program; *failed (when given) is set when the lots could not be read.
    bool ProgramUsedByLots(int number, bool* failed = nullptr);
    // The F, G and H payloads of CurrentProgramNumber from the current-program record; false after
    // an error box.
    bool BuildProgramCommands();
    void SendProgram(int number);
    // One line of a program or lot transfer per tick. A line the unit gives no echo at all is not
    // passed: the transfer waits at it (WaitsForUnit) until a status poll is answered.
    void TransferStep();
    // Resends the program of a lot (0: the run state's program) and preloads its counters.
    void StartLot(int lotNumber);
    void Programma1Click();
    void Nuovo1Click();
    void Modifica1Click();
    void Copia1Click();
    void Cancella1Click();
    void ModificaPU1Click();

    bool BuildCommands(QString* error);
    void TellStartLot(const QString& text);
    void ArmProgramTransfer();
    // False when the unit gave the line no echo at all: the transfer then waits at it.
    bool SendProgramLine(const QString& letter, const QString& payload);
    bool ShowEditor();
    // The first free program number; 0 after a box, also when 1 to 99 are all taken.
    int NewProgramNumber();
    int PickProgram(const QString& caption, int helpContext);
    Dataset* OpenTable(const std::unique_ptr<Dataset>& table);
    TProgramRecord editorRecord_;  // the record the program editor was filled from

    // --- lots: the lot file and table, the lot form, producers (TMainLots.cpp) ---
    void FillProducerList();
    void FillProducerComboData();
    void FillLotList();
    // LotCount := the lots the table holds, read as a count alone (lots in MySQL); false when the
    // table does not answer, LotCount then as it was.
    bool CountStoredLots();
    int NextFreeLotNumber();
    bool SaveLot(int number);
    // The printed lot report from the current lot, its figures, the program editor and the cost texts;
    // without withProgram the program's name and grade columns are left blank.
    void PrintLotReport(int number, const QString& title, const LotReportFigures& figures, bool withProgram = true);
    // Lavorazione > Stampa (the sampling print), Stampa costi and its report; Programmi > Stampa.
    void Stampa3Click();
    void Stampacosti1Click();
    void PrintCostReport();
    void Stampa1Click();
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

    // --- the lot menu, the lot list's filters and the producers (TMainLotMenu.cpp) ---
    // The lots that match (empty codes match every lot), into the lot list; in file mode the whole list.
    void FillLotListFiltered(const QString& producerCode, const QString& programCode, const QDateTime& dateIni,
                             const QDateTime& dateFin);
    // The lot list with the filters the operator has chosen in it.
    void LotListFiltersChanged();
    void Modifica2Click();
    void Nuova1Click();
    void Cancella2Click();
    void Stampa2Click();
    void LoadProducer(const QString& code);
    // The producer form into the table; false, after a box, when nothing was stored.
    bool SaveProducer(const QString& code);
    bool FindProducerName(const QString& code);
    void ClearProducerForm();
    void Modifica3Click();
    void Nuovo2Click();
    void cancella3Click();
    void Stampa4Click();
    void ResetCentralina1Click();

    // The lot list shown for a pick: the picked row, -1 when nothing was picked.
    int PickStoredLot(bool clearFilters);
    // The lot number behind a row of the lot list; 0 when there is none.
    int ListedLotNumber(int row) const;
    void CopyGradeCorrection();
    // After lot n left the archive: the pending resumed lot is followed to where it stands now.
    void LotDeleted(int number);

    // --- the archive menus (TMainArchive.cpp) ---
    // The archive options of the lots, the programs and the producers.
    void PropArchivio1Click();
    void OpzioniArchivio2Click();
    void opzioniArchivio1Click();
    // Emptying the lots archive, the producers table and the programs table.
    void AzzeramentoBolle1Click();
    void AzzeramentoBolle2Click();
    void AzzeramentoBolle3Click();
    // The "Salva su Usb Pen" notices of the lots, the producers and the programs.
    void SalvaarchiviosuFD1Click();
    void SalvasuUsbPen1Click();
    void SalvasuUsbPen2Click();
    // Backup of the configuration files into a chosen folder, and their restore.
    void Salvasu1Click();
    void RipristinadaCDROM1Click();
    // Every lot of bolle.dat into the table bolle, adding the producers it names.
    void ConvertiaNuovoform1Click();
    void ConvertLotArchiveToDatabase();
    void ShowArchiveOptions(const QString& caption, bool& inMySql, QString& tableName);
    // The connection brought in line with the archive switches and the login after they changed from
    // before: opened (as start-up opens it), closed, or opened again with the new login, the lists
    // read again. A change that cannot take effect is undone in memory and told; false then.
    bool ApplyArchiveSettings(const TMainSettings& before, bool fromOptions);

    // --- grade table ---
    void ShowProgram();
    void ShowTotals();
    void ShowProgramInStatusBar(int number);
    void SetStatusText(int index, const QString& text);
    // True while the unit answers; otherwise the operator is told and the command ends.
    bool UnitAnswers();

    // Opens the connection and the three tables, as start-up does; false when it gave up.
    bool OpenDatabase();
    void CloseDatabase();
    // An archive lives in the database: the connection is wanted.
    bool DatabaseWanted() const;

    // --- remote-control server (TMainRemote.cpp, TMainRemoteCommands.cpp) ---
    void ServerSocket1ClientConnect(QTcpSocket* socket);
    // One line of what arrived: the login, then the commands.
    void ServerSocket1ClientRead(QTcpSocket* socket);
    void ServerSocket1ClientDisconnect(QTcpSocket* socket);
    // A socket error on a connection (none for an accept error): errorCode is cleared when it is
    // handled here.
    void ServerSocket1ClientError(QTcpSocket* socket, SocketErrorEvent event, int& errorCode);
    // The two oscilloscope lines of a trace record to the remote client that follows the trace;
    // false when no logged-in client takes them.
    bool SendRemoteTraceLines(const rcTracciaGrafica& record);
    // Runs every quarter of a second: the delayed replies of refused logins, the connections that
    // have not logged in in time, the waiting connections, the counts of the log.
    void RemoteWatch();

    // AppForms makes the forms with the state they edit; the tests reach the rest through their seam.
    friend struct AppForms;
    friend class TMainTestAccess;
    TSharedState& State();
    // The dialog forms, set by AppForms once they are made.
    TMainForms Forms;
    // The lot form, knowing how to load the programs it shows, and the lot store (TMainLots.cpp).
    static TNewBolla& LotForm(TMain& main);
    static LotStore StoreOf(TMain& main, TSharedState& state);

    // The unit's link state, written only by the main loop and these operations (TMainLoop.cpp).
    void SetLoopMode(LoopMode mode);
    void SetCurrentProgramNumber(int number);
    // The next answered poll identifies the board again.
    void IdentifyBoardAgain();
    // The next answered poll sets the board up again.
    void SetUpBoardAgain();
    // The line count goes to the unit again with the next board set-up.
    void LineCountChangedOnUnit();
    // Six line factors for the main loop to send with command "(" until the unit takes them.
    void QueueKappaValues(const QString& kappa);
    // Line factors for an older board, sent with its next set-up.
    void KappaWithBoardSetUp(const QString& kappa);
    // The unit was reset or set up anew: off until a poll is answered, then set up again with its
    // line count, its program not known.
    void UnitToSetUpAgain();
    // The link state at start-up, before the first poll.
    void LinkAtStart();
    void FirmwareVersionUnknown();
    // The unit answers: a waiting transfer goes on at its line (TMainTransfer.cpp).
    void TransferUnitAnswers();

    // --- components, found by their object names from outside ---
    TFrame1* Frame11;
    QTextEdit* Memo1;
    QLabel* Blocco_tracc;
    QLabel* cntfinlav;
    QMenu* Lavorazione;
    QMenu* Assistenza1;
    QMenu* Produttori1;
    QTimer* Timer1;
    // The ICMP echo to the barcode reader's host ([custom] ip-tracc).
    Ping* Ping2 = nullptr;
    // Listens on TCP port 23, or on the port in ORVANE_REMOTE_PORT; null until first activated.
    QTcpServer* ServerSocket1 = nullptr;

    void BuildMenus();
    void BuildStatusBar();
    void PollStatus();
    // One tick of the test display of the loop mode in force (1 to 6).
    void TestDisplayTick();
    // Loop mode 6: one trace record into the oscilloscope, its capture file and its chart.
    void OscilloscopeTick();
    void AnsweredPoll();
    void IdentifyBoard();
    void BoardSetUp();
    void InitialiseBoard();
    void WorkingState();
    void UnansweredPoll();
    void FinishPendingZeroing();
    // The unit works again: the run state no longer says that its end state's lot is stored.
    void ForgetStoredEndState();
    // The suffix of the 6-line configuration string after the string was built again.
    void AppendMachineConfigSuffix();
    void PostponeAutoEnd(const QString& why);
    // The steps of the end of lot (Partita1Click), in their order.
    void CountAutomaticEnd();
    void PrepareLotForm();
    void KeepCostTexts();
    // No program known: the end is dropped, not retried.
    void DropEndOfLot();
    // The lot's program code and its final totals into the lot form; the date and time it shows.
    QDateTime FillLotForm();
    // The unit's totals into the lot form's weights, each as weight writes its grams, with the
    // run display's percentages; the texts shown.
    LotFigures::Shown ShowRunTotalsInLotForm(QString (*weight)(qint64));
    // Stores the lot ended at when, if archiving is on: its number, 0 with archiving off, nothing when
    // it was not stored.
    std::optional<int> StoreEndedLot(const QDateTime& when);
    // The ended lot: the running program, header, declared weight and date and time given, with the
    // unit's totals in grams.
    TLotRecord EndedLotRecord(const TLotRecord& header, const QString& declaredWeight, const QDateTime& when) const;
    // lot as lot number, with the run display's grade names; false after an error box.
    bool SaveEndedLot(int number, const TLotRecord& lot);
    // The end could not complete: logged, told (once for a pending automatic end), retried when automatic.
    void EndOfLotNotCompleted(bool automatic, const QString& logText, const QString& message, const QString& why);
    void FinalTotalsNotRead(bool automatic);
    void LotNotStored(bool automatic);
    // The run state names the lot about to be stored under that number.
    void NameLotInRunState(int number, const TLotRecord& header);
    // The stored lot is no longer pending, and the run state says the unit still owes its zeroing.
    void LeaveStoredLot(bool automatic);
    void PrintEndedLot(int number);
    void ZeroTotalsAfterLot();
    void FinishEndOfLot(bool automatic);
    // The run state after a lot was stored: no pending lot, no header, the totals 0 (or those the
    // display shows), and the zeroing the unit is owed (empty when none).
    void SaveRunStateAfterLot(const QString& zeroing, bool totalsFromDisplay);
    // The header of stored lot n (code, producer code and name, note); false when it is not found.
    bool StoredLotHeader(int number, TLotRecord& header);
    void ShowBarcodes();
    // Once a tick while the barcode views are shown: the last echo's outcome, then the next echo.
    void BarcodeReaderWatch();
    bool pingSocketLogged_ = false;
    // The steps of start-up (FormShow), in their order.
    void InitialiseStartValues();
    void SetProgramFolders();
    void ReadStartSwitch();
    void ReadConfiguration();
    void ResetUnitState();
    void LoadLogos();
    void LoadCompanyAndLotFormat();
    void PrepareRunDisplay();
    // The labour costs from their file into the cost form and the run figures.
    void LoadCosts();
    void TakeCosts();
    // The running labour cost and the stored cost texts from the cost dialog.
    void TakeCostsFromDialog();
    // The link closed and made again on the configured port; none, after an error box, when it
    // cannot be opened.
    void RelinkUnit();
    // A link, not yet open, on the port at the speed of the board in use.
    std::unique_ptr<cQZ98> NewUnitLink(int port) const;
    void ClearLotHeader();
    // The running lot's header, cut as the Dati Bolla edits keep it, and shown in them.
    void SetRunHeader(const TLotRecord& header);
    void OpenUnitLink();
    void LoadProgramAndLotLists();
    // The run state of the last session: its lot is resumed, its zeroing still owed.
    void ReadRunStateAtStart();
    void StartRateWindow();
    void LoadPlantPicture();
    void StartBarcodeThread();

    QStringList arguments_;
    TMainSettings settings_;
    bool installLoggedIn_ = false;
    std::unique_ptr<cQZ98> unitLink_;
    UnitLinkState link_;
    std::unique_ptr<tPolling> barcodeThread_;
    QString exePath_;
    TransferState transfer_;
    RunFigures figures_;
    EndOfLotState endOfLot_;
    PeriodicState periodic_;
    ArchiveConnection archives_;
    // The resumed lot's record in bolle.dat as it was remembered, to find it again after a delete.
    std::shared_ptr<class ResumedLotRecords> resumedRecords_;

    std::array<QLabel*, 4> panels_{};
    QHash<QString, QAction*> items_;  // menu items by component name
    bool serverActive_ = false;
    friend class RemoteCommands;
    RemoteConnection* FindRemote(const QTcpSocket* socket);
    RemoteConnection* FindRemote(quint64 id);
    void SendRemote(QTcpSocket* socket, const QString& text);
    // A log line of the server, at most one a minute for the same address and text.
    void RemoteLog(const QString& peer, const QString& text);
    // Takes the connections waiting to be accepted while there is room for them.
    void TakeRemoteConnections();
    // Closes a connection at once.
    void DropRemote(QTcpSocket* socket);
    // A plain-text line at the end of Memo1.
    void MemoLine(const QString& text);
    // Ends the remote test in progress as the command "stop" does.
    void EndRemoteTest();
    void ListenRemote();
    // The login or the commands for one line of a connection.
    void HandleRemoteLine(quint64 id, const QString& line);
    // The oscilloscope form's capture flag.
    void SetTraceCapture(int running);
    RemoteState remote_;
    // The capture-file failure last told; a failure is told once until a capture is written again.
    QString captureFileError_;
    rcTestCelle cellValues_;
    bool started_ = false;
    bool closed_ = false;
    bool inTick_ = false;
    std::unique_ptr<TSharedState> state_;
};
