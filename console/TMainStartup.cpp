// Start-up, shut-down and the menu Fine of the main window.
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "link/tPolling.h"
#include "lots/LotStore.h"
#include "lots/ProducerTable.h"
#include "lots/TNewBolla.h"
#include "platform/Clock.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/MySqlConnection.h"
#include "platform/NumberText.h"
#include "platform/Ping.h"
#include "platform/ProgramDir.h"
#include "programs/ProgramTable.h"
#include "programs/TListaProgrammi.h"
#include "programs/TNewProgram.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TImpCosti.h"
#include "setup/TParProg.h"
#include "setup/Tcalimgplani.h"
#include "storage/ArchiveTables.h"
#include "storage/CompanyHeaderFile.h"
#include "storage/CostFile.h"
#include "storage/EventLog.h"
#include "storage/Folders.h"
#include "storage/LotFile.h"
#include "storage/RunStateFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <cmath>

namespace {

// The first of the two pictures that exists, into the label.
// The first of the two pictures that exists in the folder; none when it does not read.
QPixmap LoadPicture(const QString& programDir, const QString& first, const QString& second)
{
    // The order of the names is the preference, and the search ends at the first file that exists:
    // with both present, a jpg that cannot be decoded gives an empty picture and the bmp is not
    // tried.
    for (const QString& name : {first, second}) {
        const QString path = FileInFolder(programDir, name);
        if (QFile::exists(path))
            return QPixmap(path);
    }
    return QPixmap();
}
}  // namespace

void TMain::LoadLogos()
{
    const QPixmap logo = LoadPicture(State().ProgramDir, QStringLiteral("cliente.jpg"), QStringLiteral("cliente.bmp"));
    // An empty picture is not passed on, so the frame keeps what it shows.
    if (!logo.isNull())
        Frame11->ShowLogo(logo);
    const QPixmap customer = LoadPicture(State().ProgramDir, QStringLiteral("customer.jpg"),
                                         QStringLiteral("customer.bmp"));
    if (!customer.isNull())
        Frame11->ShowCustomerPicture(customer);
}

void TMain::TakeCosts()
{
    // The dialog is filled and recalculated without being opened, because TakeCostsFromDialog
    // reads the amounts from the dialog and not from the cost file.
    Forms.ImpCosti->SetCosts(State().Costs);
    Forms.ImpCosti->RecalcCosts();
    Forms.ImpCosti->ShowEuroCosts();
    TakeCostsFromDialog();
}

// Takes the console from nothing to running, in an order the steps depend on: folders before the
// files read from them, the start switch and the configuration before the link that uses both, and
// ResetUnitState before ReadRunStateAtStart, whose findings it would otherwise wipe out. The timer
// comes last, so no tick meets a half-built state.
void TMain::FormShow()
{
    if (started_)
        return;
    // Set before the steps run, so a second show event during one of them returns at once.
    // FormClose does nothing until this is set.
    started_ = true;
    InitialiseStartValues();
    SetProgramFolders();
    ReadStartSwitch();
    ReadConfiguration();
    ResetUnitState();
    LoadLogos();
    LoadCompanyAndLotFormat();
    PrepareRunDisplay();
    LoadCosts();
    ClearLotHeader();
    OpenUnitLink();
    LoadProgramAndLotLists();
    Frame11->ClearCost();
    ReadRunStateAtStart();
    StartRateWindow();
    LoadPlantPicture();
    StartBarcodeThread();
    if (DatabaseWanted())
        OpenDatabase();
    // The main loop runs from here on, on the state start-up has set.
    Timer1->start();
}

void TMain::InitialiseStartValues()
{
    State().Run.RunLotWeight.clear();
    periodic_.PingCountdown = kBarcodePingTicks;
    periodic_.TraceCountdown = kPollsPerMinute;
    periodic_.TraceRecordCounter = 1;
    periodic_.TraceNumbersCheckedDay.clear();
    periodic_.TotalsCountdown = 0;
    exePath_ = QCoreApplication::applicationFilePath();
    // The default; ReadStartSwitch runs later and may raise it.
    settings_.OldBoardMode = false;
}

void TMain::SetProgramFolders()
{
    State().ProgramDir = ProgramDir();
    // Company header, costs, lot archive and run state are all read from DataDir, so this must
    // precede their loading.
    State().DataDir = State().ProgramDir;
    SetEventLogFolder(State().ProgramDir);
    LogLine(QStringLiteral("execdir=") + State().ProgramDir);
}

void TMain::ReadStartSwitch()
{
    // "-o" as the first parameter, case-sensitive: the older control unit.
    if (!arguments_.isEmpty() && arguments_.first() == QLatin1String("-o")) {
        // NewUnitLink turns this into 9600 baud instead of 19200, so the switch has to be read
        // before OpenUnitLink.
        settings_.OldBoardMode = true;
        Item(QStringLiteral("TabellaTara1"))->setEnabled(false);
    }
}

void TMain::ReadConfiguration()
{
    FirmwareVersionUnknown();
    LogLine(QStringLiteral("start QZ8_6l"));
    LoadConfig();
}

void TMain::ResetUnitState()
{
    LinkAtStart();
    // Nothing is to be resumed until ReadRunStateAtStart finds a lot in the run state.
    endOfLot_.ResumeLotPending = false;
    endOfLot_.ResumeLotNumber = 0;
    // The normal setting; FineClick lowers it around its own end of lot and raises it again.
    endOfLot_.ZeroAfterEndOfLot = true;
}

void TMain::LoadCompanyAndLotFormat()
{
    LogLine(QStringLiteral("load azienda datas"));
    QString error;
    LoadCompanyHeader(State().DataDir, State().Company, &error);
    ShowFileError(error);
    // The text is reused for the next step, so it is emptied; otherwise a company header error
    // would be shown a second time.
    error.clear();
    LogLine(QStringLiteral("check cr/LF"));
    // Determined before LoadProgramAndLotLists reads the archive, which is given this same state.
    State().LongLotRecords = LotArchiveFile::DetectLongRecords(State().DataDir, &error);
    ShowFileError(error);
}

void TMain::PrepareRunDisplay()
{
    Frame11->ClearGradeTable();
    // Run display and lot form get the same choice of unit, as they do in Programma2Click;
    // changing only one would label the same weights differently.
    const bool grams = State().Machine.TotalsInGrams == 1;
    Frame11->SetUnitLabels(grams);
    Forms.NewBolla->SetUnitLabels(grams);
    Frame11->SetProductionShown(settings_.ShowHourlyProduction);
    Frame11->ShowProduction(QString());
    Frame11->ShowPreviousLot(QString());
}

void TMain::LoadCosts()
{
    QString error;
    // Without a result the costs already in the state stay, and TakeCosts still runs, so the
    // dialog and the run figures agree with the state in either case.
    if (const auto costs = LoadCostSettings(State().DataDir, &error))
        State().Costs = *costs;
    ShowFileError(error);
    TakeCosts();
}

void TMain::ClearLotHeader()
{
    // The empty header matters at shut-down: while all four of its texts are empty, FineClick
    // falls back on the header of the run state.
    SetRunHeader(TLotRecord{});
}

void TMain::OpenUnitLink()
{
    // A link object for any one-digit port; a port that does not open shows the unit off.
    const int port = State().Machine.ControlPortIndex;
    if (port < 10) {
        // The object is kept even when Open fails, unlike in RelinkUnit, so a non-null UnitLink()
        // does not prove an open port. With a port of 10 or more there is no object at all.
        unitLink_ = NewUnitLink(port);
        UnitLink()->Open();
    }
    SetStatusText(3, QStringLiteral("0 - Centralina off "));
}

void TMain::LoadProgramAndLotLists()
{
    Forms.ListaProgrammi->SetListFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LoadProgramList();
    QString error;
    LotArchive(State()).LoadLotList(State().Lots, &error);
    ShowFileError(error);
}

void TMain::ReadRunStateAtStart()
{
    QString error;
    const bool runStateRead = LoadRunState(State().DataDir, State().Run, State().Lot, &error);
    ShowFileError(error);
    // Leaving here keeps RunStateRead and the resume fields as they were, so FineClick has no
    // earlier run state to write back.
    if (!runStateRead) {
        Messages().Information(QStringLiteral("Bolla temporanea non presente!"));
        return;
    }
    TRunState& run = State().Run;
    // FineClick copies this weight back into the lot before saving, so the declared weight
    // survives a stop and start.
    run.RunLotWeight = State().Lot.LotDeclaredWeight;
    endOfLot_.RunStateRead = true;
    // A copy of its own, because the shared lot record is used for other work: a sampling print
    // overwrites its header. FineClick restores header, rejects and grade totals from this copy.
    endOfLot_.RunStateLot = State().Lot;
    if (!run.PendingZeroing.isEmpty())
        LogLine(QStringLiteral("Bolla archiviata in attesa dell'azzeramento dei totali"));
    // The end state the unit may still show belongs to a lot already stored: it is not ended again.
    if (run.EndStateStored) {
        endOfLot_.EndStateSeen = true;
        LogLine(QStringLiteral("Bolla della fine partita già archiviata"));
    }
    // A number above 0 names a lot to resume; 0, which FineClick writes when none is pending,
    // means there is none.
    if (run.RunLotNumber > 0) {
        endOfLot_.ResumeLotPending = true;
        endOfLot_.ResumeLotNumber = run.RunLotNumber;
        RememberLotRecord(run.RunLotNumber);
        Frame11->ShowPreviousLot(QStringLiteral("Lavorazione precedente n: ") +
                                 PadLeft(QString::number(run.RunLotNumber), 4));
    }
}

void TMain::StartRateWindow()
{
    // The clock counts in days, and a day has 1440 minutes: a difference of 0.5 becomes 720
    // minutes.
    figures_.RunStartMinutes = Clock::Now() * 1440.0;
    // Zero also stands for a base not yet taken, which is how FineClick tests it.
    figures_.RateBaseTotal = 0;
    // The line calibration's sample weight.
    Forms.Calibrazione_Linee->SetSampleWeight(QStringLiteral("200"));
}

void TMain::LoadPlantPicture()
{
    const QString plant = FileInFolder(State().ProgramDir, QStringLiteral("pianta.bmp"));
    // The picture is optional, but the plan dialog below gets its folder either way.
    if (QFile::exists(plant)) {
        const QPixmap picture(plant);
        Forms.NewProgram->SetPlantPicture(picture);
    }
    Forms.calimgplani->SetProgramDir(State().ProgramDir);
}

void TMain::StartBarcodeThread()
{
    periodic_.LastTraceTime = Clock::Now();
    LogLine(QStringLiteral("create Barcode Thread"));
    barcodeThread_ = std::make_unique<tPolling>(settings_.ProgramParams.BarcodeDir,
                                                settings_.ProgramParams.SecondTraceDir, tPolling::kScanInterval,
                                                [](const QString& line) { AddLog(line); });
    BarcodeThread()->start();
}

bool TMain::OpenDatabase()
{
    LogLine(QStringLiteral("opening Mysql connection....."));
    // Each round either returns true with connection, tables and at least one program in place, or
    // closes everything and asks. OK starts another round; cancelling returns false with the
    // archives closed.
    for (;;) {
        // The connection object outlives a failed round, since CloseDatabase only disconnects it.
        // The three tables are made anew each time.
        if (!archives_.DatabaseBolle)
            archives_.DatabaseBolle = std::make_unique<MySqlConnection>();
        MySqlConnection& db = *archives_.DatabaseBolle;
        db.SetUser(settings_.MySqlUser);
        db.SetPassword(settings_.MySqlPassword);
        bool ok = db.Connect() && CreateArchiveTables(db);
        if (ok) {
            archives_.tableprod = MakeProducerTable(db);
            archives_.tableprog = ProgramTable::Make(db);
            archives_.Tablebolle = LotStore::MakeTable(db);
            for (Dataset* t : {archives_.tableprod.get(), archives_.tableprog.get(), archives_.Tablebolle.get()}) {
                t->SetExclusive(true);
                // After one failure the remaining tables are not opened, but all three objects
                // exist and CloseDatabase disposes of them.
                ok = ok && t->Open();
            }
        }
        if (ok) {
            LogLine(QStringLiteral("loading prog table Mysql....."));
            FillProgramList();
            LogLine(QStringLiteral("loading prod table Mysql....."));
            FillProducerList();
            LogLine(QStringLiteral("loading prod table Mysql....."));
            FillProducerComboData();
            Forms.NewBolla->SetProducerNameVisible(!settings_.LotsInMySQL);
            // Checked only after FillProgramList. A reachable server with an empty program table
            // counts as not ready and leads to the same question as a failed connection.
            if (State().Programs.ProgramCount > 0)
                return true;
            LogLine(QStringLiteral("empty prog table Mysql....."));
        } else {
            // Read before CloseDatabase disconnects, while the error of this attempt is still the
            // last one.
            LogLine(QStringLiteral("Mysql non raggiungibile: ") + archives_.DatabaseBolle->LastError());
        }
        CloseDatabase();
        if (!Messages().OkCancel(QStringLiteral("Server MYSQL non pronto! premere OK per riprovare"))) {
            LogLine(QStringLiteral("Mysql: si prosegue con gli archivi chiusi"));
            return false;
        }
    }
}

void TMain::CloseDatabase()
{
    // Tables go before the connection they were made on. The null tests let this run after an
    // attempt that failed halfway, or with nothing open; afterwards the table pointers are null.
    for (auto* t : {&archives_.Tablebolle, &archives_.tableprod, &archives_.tableprog}) {
        if (*t)
            (*t)->Close();
        t->reset();
    }
    if (archives_.DatabaseBolle)
        archives_.DatabaseBolle->Disconnect();
}

void TMain::FormClose()
{
    // Closing before start-up has nothing to undo, and a second close must not repeat the work.
    if (!started_ || closed_)
        return;
    closed_ = true;
    // No tick may use the link while it is being closed.
    Timer1->stop();
    LogLine(QStringLiteral("terminating thread barcode"));
    if (BarcodeThread()) {
        // The request has to come before the wait, or the wait might not end, and the object is
        // destroyed only once its thread has finished.
        BarcodeThread()->RequestEnd();
        BarcodeThread()->wait();
        barcodeThread_.reset();
    }
    SetStatusText(3, QStringLiteral("0 - Centralina off "));
    // Either test is enough: the database can still be open when the settings no longer ask for
    // it.
    if (DatabaseWanted() || DatabaseOpen()) {
        LogLine(QStringLiteral("closing Mysql connection....."));
        CloseDatabase();
    }
    LogLine(QStringLiteral("Stop Qz8_6l"));
    if (UnitLink()) {
        UnitLink()->Close();
        unitLink_.reset();
    }
}

// Settles which lot number the next start will resume, writes the run state and closes the window.
// The number comes first because SaveRunState stores it, and ending a pending lot through
// Partita1Click can change it.
void TMain::FineClick()
{
    TRunState& run = State().Run;
    TMachineConfig& machine = State().Machine;
    if (link_.ControlUnitOn) {
        Totali1Click();
        // A base of 0 means none was taken during the run, so the present total becomes the base.
        if (figures_.RateBaseTotal == 0 && figures_.RunGrandTotal > 0)
            figures_.RateBaseTotal = figures_.RunGrandTotal;
        if (endOfLot_.ResumeLotPending && !link_.WorkingStateSeen) {
            // The lot of the run state has not run on the unit yet: it is kept for the next start.
            run.RunLotNumber = ResumedLotNumber();
        } else if (endOfLot_.ResumeLotPending) {
            // Read before Partita1Click, which may clear the pending lot or change its number;
            // afterwards the old number could no longer be asked for.
            const int pending = ResumedLotNumber();
            run.RunLotNumber = endOfLot_.ResumeLotNumber;
            // The print setting and ZeroAfterEndOfLot are changed for this one call and put back
            // after it. The setting returns to its saved value rather than to 1, because machine
            // is the live configuration and the operator may have had it off.
            const int savedPrint = machine.PrintLotAtEnd;
            machine.PrintLotAtEnd = 0;
            endOfLot_.ZeroAfterEndOfLot = false;
            Partita1Click();
            endOfLot_.ZeroAfterEndOfLot = true;
            machine.PrintLotAtEnd = savedPrint;
            // The number the lot stands under now (a delete may have moved it, 0 when it is gone
            // from the archive); a lot that could not be ended keeps the one it had.
            run.RunLotNumber = endOfLot_.ResumeLotPending ? ResumedLotNumber() : pending;
        } else {
            // No lot was being resumed, so the next start is told there is none.
            run.RunLotNumber = 0;
        }
    } else {
        // The lot that is really pending, also when the unit does not answer.
        run.RunLotNumber = endOfLot_.ResumeLotPending ? ResumedLotNumber() : 0;
    }
    if (link_.CurrentProgramNumber > 0) {
        // Before the unit has reported a working state nothing newer than the run state is known:
        // its program, header and totals are written back as they were read.
        const bool keep = endOfLot_.RunStateRead && !link_.WorkingStateSeen;
        TLotRecord& lot = State().Lot;
        // With a run state of program 12 and no program reported by the unit, 12 is written back;
        // if the unit has reported 7, 7 is saved even while the other figures are kept.
        const int program = keep && link_.CurrentProgramNumber == kNoProgramKnown ? run.RunProgramNumber
                                                                                  : link_.CurrentProgramNumber;
        lot.LotProgramCode = PadLeft(QString::number(program), 4);
        run.RunProgramNumber = program;
        const TLotRecord& header = endOfLot_.RunHeader;
        lot.LotProducerCode = header.LotProducerCode;
        lot.LotProducerName = header.LotProducerName;
        lot.LotCode = header.LotCode;
        lot.LotNote = header.LotNote;
        // A header the operator typed wins; without one the lot keeps the run state's.
        if (lot.LotProducerCode.isEmpty() && lot.LotProducerName.isEmpty() && lot.LotCode.isEmpty() &&
            lot.LotNote.isEmpty() && endOfLot_.RunStateRead) {
            // The four texts are replaced together or not at all: a typed note alone is enough to
            // keep the old producer and lot code out, so headers of two lots are not mixed.
            lot.LotProducerCode = endOfLot_.RunStateLot.LotProducerCode;
            lot.LotProducerName = endOfLot_.RunStateLot.LotProducerName;
            lot.LotCode = endOfLot_.RunStateLot.LotCode;
            lot.LotNote = endOfLot_.RunStateLot.LotNote;
        }
        lot.LotDeclaredWeight = run.RunLotWeight;
        if (keep) {
            // Rejects and totals come from the copy made at start-up, not from the run display,
            // which has no figures of this lot before a working state was seen.
            lot.LotSortingRejects = endOfLot_.RunStateLot.LotSortingRejects;
            lot.LotBenchRejects = endOfLot_.RunStateLot.LotBenchRejects;
            for (int g = 1; g <= 15; ++g)
                lot.GradeTotals[size_t(g)] = endOfLot_.RunStateLot.GradeTotals[size_t(g)];
        } else {
            TakeRunDisplayFigures(*Frame11, figures_, lot, run);
        }
        QString error;
        SaveRunState(State().DataDir, run, lot, &error);
        // A failed save is reported, but the window closes all the same.
        ShowFileError(error);
    }
    close();
}
