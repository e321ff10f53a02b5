// Start-up, shut-down and the menu Fine of the main window.
#include "TMain.h"

#include "Clock.h"
#include "CompanyHeaderFile.h"
#include "CostFile.h"
#include "Dataset.h"
#include "LogLine.h"
#include "LotFile.h"
#include "Messages.h"
#include "MySqlConnection.h"
#include "ProgramDir.h"
#include "RunStateFile.h"
#include "EventLog.h"
#include "Folders.h"
#include "SharedState.h"
#include "StateFiles.h"
#include "TCalibrazione_Linee.h"
#include "TFrame1.h"
#include "TImpCosti.h"
#include "TListaProgrammi.h"
#include "TModDati.h"
#include "TNewBolla.h"
#include "TNewProgram.h"
#include "TParProg.h"
#include "TextHelpers.h"
#include "Tcalimgplani.h"
#include "NumberText.h"
#include "ArchiveTables.h"
#include "LotStore.h"
#include "ProducerTable.h"
#include "ProgramTable.h"
#include "cQZ98.h"
#include "tPolling.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>
#include <cmath>

namespace {

// The first of the two pictures that exists, into the label.
void LoadPicture(QLabel* target, const QString& programDir, const QString& first, const QString& second)
{
    for (const QString& name : {first, second}) {
        const QString path = FileInFolder(programDir, name);
        if (QFile::exists(path)) {
            QPixmap picture(path);
            if (!picture.isNull())
                target->setPixmap(picture);
            return;
        }
    }
}

int WholeOrZero(const QString& text)
{
    return WholeNumber(text).value_or(0);
}
}  // namespace

void TMain::LoadLogos()
{
    LoadPicture(Frame11->Logo2, State().ProgramDir, QStringLiteral("cliente.jpg"), QStringLiteral("cliente.bmp"));
    LoadPicture(Frame11->Image1, State().ProgramDir, QStringLiteral("customer.jpg"), QStringLiteral("customer.bmp"));
}

void TMain::TakeCosts()
{
    TImpCosti* costs = Forms.ImpCosti;
    const TCostRecord& stored = State().Costs;
    QLineEdit* persons[3] = {costs->NPers1, costs->NPers2, costs->NPers3};
    QLineEdit* rates[3] = {costs->CostoL1, costs->CostoL2, costs->CostoL3};
    for (int i = 0; i < 3; ++i) {
        persons[i]->setText(stored.CostPersons[size_t(i + 1)]);
        rates[i]->setText(stored.CostLireHour[size_t(i + 1)]);
    }
    costs->RecalcCosts();
    costs->ShowEuroCosts();
    CostPerMinute = WholeOrZero(costs->CostoMinutoL->text().trimmed());
    double perMinute = 0;
    for (int i = 0; i < 3; ++i)
        perMinute += double(WholeOrZero(persons[i]->text())) * double(WholeOrZero(rates[i]->text())) / 60.0;
    RunCostLire = qint32(std::nearbyint(perMinute));  // the default rounding: a half to the even neighbour
    CostEnabled = RunCostLire > 0;
}

void TMain::FormShow()
{
    if (started_)
        return;
    started_ = true;
    State().Run.RunLotWeight.clear();
    // 1 to 4
    PingCountdown = 100;
    TraceCountdown = 44;
    TraceRecordCounter = 1;
    TotalsCountdown = 0;
    ExePath = QCoreApplication::applicationFilePath();
    OldBoardMode = false;
    // 5
    State().ProgramDir = ProgramDir();
    State().DataDir = State().ProgramDir;
    SetEventLogFolder(State().ProgramDir);
    LogLine(QStringLiteral("execdir=") + State().ProgramDir);
    // 6: "-o" as the first parameter, case-sensitive
    if (!Arguments.isEmpty() && Arguments.first() == QLatin1String("-o")) {
        OldBoardMode = true;
        Item(QStringLiteral("TabellaTara1"))->setEnabled(false);
    }
    // 7, 8
    FirmwareVersion = QStringLiteral("-----");
    LogLine(QStringLiteral("start QZ8_6l"));
    LoadConfig();
    // 9
    BoardIdentified = 0;
    ControlUnitOn = 0;
    LineCountChanged = 0;
    ResumeLotPending = 0;
    ResumeLotNumber = 0;
    ZeroAfterEndOfLot = 1;
    MachineState = 0;
    CurrentProgramNumber = 9999;
    LoopMode = 0;
    PollTick = 1;
    // 10, 11
    LoadLogos();
    LogLine(QStringLiteral("load azienda datas"));
    QString error;
    LoadCompanyHeader(State().DataDir, State().Company, &error);
    ShowFileError(error);
    error.clear();
    LogLine(QStringLiteral("check cr/LF"));
    State().LongLotRecords = LotArchiveFile::DetectLongRecords(State().DataDir, &error);
    ShowFileError(error);
    error.clear();
    // 12
    Frame11->ClearGradeTable();
    const bool grams = State().Machine.TotalsInGrams == 1;
    Frame11->SetUnitLabels(grams);
    Forms.NewBolla->SetUnitLabels(grams);
    // 13
    Frame11->Production->setVisible(ShowHourlyProduction);
    Frame11->Production->clear();
    Frame11->LavorPrec->clear();
    // 14
    if (const auto costs = LoadCostSettings(State().DataDir, &error))
        State().Costs = *costs;
    ShowFileError(error);
    error.clear();
    TakeCosts();
    // 15
    for (QLineEdit* e : {Forms.ModDati->Codice, Forms.ModDati->Descrizione, Forms.ModDati->Numero, Forms.ModDati->Note})
        e->clear();
    // 16: a link object for any one-digit port; a port that does not open shows the unit off
    const int port = State().Machine.ControlPortIndex;
    if (port < 10) {
        UnitLink = std::make_unique<cQZ98>(quint8(port), OldBoardMode ? 9600 : 19200);
        UnitLink->Open();
    }
    SetStatusText(3, QStringLiteral("0 - Centralina off "));
    // 17, 18
    Forms.ListaProgrammi->ListaBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    LoadProgramList();
    LotArchive(State()).LoadLotList(State().Lots, &error);
    ShowFileError(error);
    error.clear();
    // 19
    Frame11->Costo->clear();
    // 20, 21
    const bool runStateRead = LoadRunState(State().DataDir, State().Run, State().Lot, &error);
    ShowFileError(error);
    if (!runStateRead) {
        Messages().Information(QStringLiteral("Bolla temporanea non presente!"));
    } else {
        TRunState& run = State().Run;
        run.RunLotWeight = State().Lot.LotDeclaredWeight;
        RunStateRead = true;
        RunStateLot = State().Lot;
        if (!run.PendingZeroing.isEmpty())
            LogLine(QStringLiteral("Bolla archiviata in attesa dell'azzeramento dei totali"));
        if (run.RunLotNumber > 0) {
            ResumeLotPending = 1;
            ResumeLotNumber = run.RunLotNumber;
            RememberLotRecord(run.RunLotNumber);
            Frame11->LavorPrec->setText(QStringLiteral("Lavorazione precedente n: ") +
                                        PadLeft(QString::number(run.RunLotNumber), 4));
        }
    }
    // 22
    RunStartMinutes = Clock::Now() * 1440.0;
    RateBaseTotal = 0;
    Forms.Calibrazione_Linee->PesoCamp->setText(QStringLiteral("200"));
    // 23
    const QString plant = FileInFolder(State().ProgramDir, QStringLiteral("pianta.bmp"));
    if (QFile::exists(plant)) {
        const QPixmap picture(plant);
        Forms.NewProgram->Image1->setPixmap(picture);
        Forms.calimgplani->Image1->setPixmap(picture);
    }
    // 24
    LastTraceTime = Clock::Now();
    LogLine(QStringLiteral("create Barcode Thread"));
    BarcodeThread = std::make_unique<tPolling>(Forms.ParProg->BarcodeDir, Forms.ParProg->SecondTraceDir,
                                               tPolling::kScanInterval, [](const QString& line) { AddLog(line); });
    BarcodeThread->start();
    // 25
    if (LotsInMySQL)
        OpenDatabase();
    // The main loop runs from here on, on the state start-up has set.
    Timer1->start();
}

bool TMain::OpenDatabase()
{
    LogLine(QStringLiteral("opening Mysql connection....."));
    for (;;) {
        if (!DatabaseBolle)
            DatabaseBolle = std::make_unique<MySqlConnection>();
        DatabaseBolle->SetUser(MySqlUser);
        DatabaseBolle->SetPassword(MySqlPassword);
        bool ok = DatabaseBolle->Connect() && CreateArchiveTables(*DatabaseBolle);
        if (ok) {
            tableprod = MakeProducerTable(*DatabaseBolle);
            tableprog = ProgramTable::Make(*DatabaseBolle);
            Tablebolle = LotStore::MakeTable(*DatabaseBolle);
            for (Dataset* t : {tableprod.get(), tableprog.get(), Tablebolle.get()}) {
                t->SetExclusive(true);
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
            Forms.NewBolla->NomeProd->hide();
            if (State().Programs.ProgramCount > 0)
                return true;
            LogLine(QStringLiteral("empty prog table Mysql....."));
        } else {
            LogLine(QStringLiteral("Mysql non raggiungibile: ") + DatabaseBolle->LastError());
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
    for (auto* t : {&Tablebolle, &tableprod, &tableprog}) {
        if (*t)
            (*t)->Close();
        t->reset();
    }
    if (DatabaseBolle)
        DatabaseBolle->Disconnect();
}

void TMain::FormClose()
{
    if (!started_ || closed_)
        return;
    closed_ = true;
    // No tick may use the link while it is being closed.
    Timer1->stop();
    LogLine(QStringLiteral("terminating thread barcode"));
    if (BarcodeThread) {
        BarcodeThread->RequestEnd();
        BarcodeThread->wait();
        BarcodeThread.reset();
    }
    SetStatusText(3, QStringLiteral("0 - Centralina off "));
    if (LotsInMySQL) {
        LogLine(QStringLiteral("closing Mysql connection....."));
        CloseDatabase();
    }
    LogLine(QStringLiteral("Stop Qz8_6l"));
    if (UnitLink) {
        UnitLink->Close();
        UnitLink.reset();
    }
}

void TMain::FineClick()
{
    TRunState& run = State().Run;
    TMachineConfig& machine = State().Machine;
    if (ControlUnitOn) {
        Totali1Click();
        if (RateBaseTotal == 0 && RunGrandTotal > 0)
            RateBaseTotal = RunGrandTotal;
        if (ResumeLotPending && !WorkingStateSeen) {
            // The lot of the run state has not run on the unit yet: it is kept for the next start.
            run.RunLotNumber = ResumedLotNumber();
        } else if (ResumeLotPending) {
            const int pending = ResumedLotNumber();
            run.RunLotNumber = ResumeLotNumber;
            const int savedPrint = machine.PrintLotAtEnd;
            machine.PrintLotAtEnd = 0;
            ZeroAfterEndOfLot = 0;
            Partita1Click();
            ZeroAfterEndOfLot = 1;
            machine.PrintLotAtEnd = savedPrint;
            // The number the lot stands under now (a delete may have moved it, 0 when it is gone
            // from the archive); a lot that could not be ended keeps the one it had.
            run.RunLotNumber = ResumeLotPending ? ResumedLotNumber() : pending;
        } else {
            run.RunLotNumber = 0;
        }
    } else {
        // The lot that is really pending, also when the unit does not answer.
        run.RunLotNumber = ResumeLotPending ? ResumedLotNumber() : 0;
    }
    if (CurrentProgramNumber > 0) {
        // Before the unit has reported a working state nothing newer than the run state is known:
        // its program, header and totals are written back as they were read.
        const bool keep = RunStateRead && !WorkingStateSeen;
        TLotRecord& lot = State().Lot;
        const int program = keep && CurrentProgramNumber == 9999 ? run.RunProgramNumber : CurrentProgramNumber;
        lot.LotProgramCode = PadLeft(QString::number(program), 4);
        run.RunProgramNumber = program;
        lot.LotProducerCode = Forms.ModDati->Codice->text();
        lot.LotProducerName = Forms.ModDati->Descrizione->text();
        lot.LotCode = Forms.ModDati->Numero->text();
        lot.LotNote = Forms.ModDati->Note->text();
        // A header the operator typed wins; without one the lot keeps the run state's.
        if (lot.LotProducerCode.isEmpty() && lot.LotProducerName.isEmpty() && lot.LotCode.isEmpty() &&
            lot.LotNote.isEmpty() && RunStateRead) {
            lot.LotProducerCode = RunStateLot.LotProducerCode;
            lot.LotProducerName = RunStateLot.LotProducerName;
            lot.LotCode = RunStateLot.LotCode;
            lot.LotNote = RunStateLot.LotNote;
        }
        lot.LotDeclaredWeight = run.RunLotWeight;
        if (keep) {
            lot.LotSortingRejects = RunStateLot.LotSortingRejects;
            lot.LotBenchRejects = RunStateLot.LotBenchRejects;
            for (int g = 1; g <= 15; ++g)
                lot.GradeTotals[size_t(g)] = RunStateLot.GradeTotals[size_t(g)];
        } else {
            lot.LotSortingRejects = RunStateFigure(Frame11->NonPesato->text(), RunSortingRejects);
            lot.LotBenchRejects = RunStateFigure(Frame11->Pesato->text(), RunBenchRejects);
            for (int g = 1; g <= 15; ++g)
                lot.GradeTotals[size_t(g)] = RunStateFigure(Frame11->TotC[size_t(g)]->text(), RunGradeTotals[size_t(g)]);
        }
        QString error;
        SaveRunState(State().DataDir, run, lot, &error);
        ShowFileError(error);
    }
    close();
}
