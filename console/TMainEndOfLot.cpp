// The end of a lot, by the unit or by the operator.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "link/tPolling.h"
#include "lots/EndedLotRecord.h"
#include "lots/LotFigures.h"
#include "lots/LotReport.h"
#include "lots/TNewBolla.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "storage/EventLog.h"
#include "storage/RunStateFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// Kilograms with three decimals: the lot form's kilogram text that carries every gram.
QString KilogramText(qint64 grams)
{
    const qint64 whole = grams < 0 ? -grams : grams;
    return (grams < 0 ? QStringLiteral("-") : QString()) + QString::number(whole / 1000) + QLatin1Char('.') +
           QStringLiteral("%1").arg(whole % 1000, 3, 10, QLatin1Char('0'));
}

// The run state written with the given lot in place of the current one; a failure in an error box.
bool SaveRunStateWith(const TSharedState& state, const TLotRecord& lot)
{
    QString error;
    const bool saved = SaveRunState(state.DataDir, state.Run, lot, &error);
    ShowFileError(error);
    return saved;
}

// The declared weight of a lot that was not stored before.
const QString kNoDeclaredWeight = QStringLiteral("       0");

bool HasHeader(const TLotRecord& lot)
{
    return !lot.LotCode.isEmpty() || !lot.LotProducerCode.isEmpty() || !lot.LotProducerName.isEmpty() ||
           !lot.LotNote.isEmpty();
}

}  // namespace

TMain::Zeroing TMain::ZeroUnitTotals()
{
    const bool automatic = endOfLot_.AutoEndOfLot;
    if (!automatic) {
        Messages().Beep();
        if (!Messages().YesNo(QStringLiteral("I totali verranno azzerati, vuoi continuare ?")))
            return Zeroing::Declined;
        if (!UnitAnswers())
            return Zeroing::NotConfirmed;
    }
    const qint64 before = figures_.RunGrandTotal;
    SetLoopMode(LoopMode::Hold);
    if (UnitLink()) {
        UnitLink()->Delay(400);  // 4e-6 day
        UnitLink()->SendSimple(automatic ? QStringLiteral("v") : QStringLiteral("V"), QStringLiteral("1"));
        UnitLink()->Delay(400);
    }
    SetLoopMode(LoopMode::Poll);
    const bool read = ReadTotals();
    figures_.RunStartMinutes = Clock::Now() * 1440.0;
    figures_.RateBaseTotal = 1;
    figures_.TraceBaseWeights.fill(0);
    figures_.TraceBasePieces.fill(0);
    // Zeroed counters read back as nothing, or at least as less than before on a unit that weighs on.
    if (read && (figures_.RunGrandTotal == 0 || figures_.RunGrandTotal < before))
        return Zeroing::Confirmed;
    AddLog(QStringLiteral("Azzeramento dei totali non confermato dalla centralina\r\n"));
    Messages().Error(QStringLiteral("L'azzeramento dei totali non è stato confermato dalla centralina: "
                                    "controllare i totali e ripetere l'azzeramento (F8)."));
    return Zeroing::NotConfirmed;
}

void TMain::PostponeAutoEnd(const QString& why)
{
    AddLog(QStringLiteral("Fine lavorazione automatica rinviata: ") + why + QStringLiteral("\r\n"));
    endOfLot_.AutoEndFailed = true;
    endOfLot_.AutoEndRetryPolls = kAutoEndRetryPolls;
}

void TMain::SaveRunStateAfterLot(const QString& zeroing, bool totalsFromDisplay)
{
    TRunState& run = State().Run;
    run.RunLotNumber = 0;
    run.RunProgramNumber = link_.CurrentProgramNumber;
    run.PendingZeroing = zeroing;
    // The unit still shows the end state of the lot just stored: a restart in it stores nothing.
    run.EndStateStored = endOfLot_.EndStateSeen;
    TLotRecord next;
    next.LotProgramCode = PadLeft(QString::number(link_.CurrentProgramNumber), 4);
    next.LotDeclaredWeight = run.RunLotWeight;
    TakeRunDisplayFigures(*Frame11, figures_, next, run, totalsFromDisplay);
    endOfLot_.RunStateLot = next;
    endOfLot_.RunStateRead = true;
    SaveRunStateWith(State(), next);
}

void TMain::FinishPendingZeroing()
{
    TRunState& run = State().Run;
    const QString command = run.PendingZeroing;
    AddLog(QStringLiteral("Azzeramento in sospeso della bolla archiviata: ") + command + QStringLiteral("\r\n"));
    const bool kept = endOfLot_.AutoEndOfLot;
    endOfLot_.AutoEndOfLot = command == QLatin1String("v1");
    ZeroUnitTotals();
    endOfLot_.AutoEndOfLot = kept;
    // The end state the unit still shows belongs to the lot already stored.
    if (link_.StateRecord.State == QLatin1String("5")) {
        endOfLot_.EndStateSeen = true;
        run.EndStateStored = true;
    }
    run.PendingZeroing.clear();
    if (endOfLot_.RunStateRead)
        SaveRunStateWith(State(), endOfLot_.RunStateLot);
}

void TMain::ForgetStoredEndState()
{
    TRunState& run = State().Run;
    if (!run.EndStateStored)
        return;
    run.EndStateStored = false;
    if (endOfLot_.RunStateRead)
        SaveRunStateWith(State(), endOfLot_.RunStateLot);
}

void TMain::Partita1Click()
{
    // Remote commands that change the program or the configuration are refused until it ends.
    const QScopedValueRollback<bool> running(endOfLot_.EndOfLotRunning, true);
    const bool automatic = endOfLot_.AutoEndOfLot;
    if (automatic && !endOfLot_.AutoEndFailed)
        CountAutomaticEnd();
    if (!UnitAnswers()) {
        if (automatic)
            PostponeAutoEnd(QStringLiteral("centralina spenta"));
        return;
    }
    PrepareLotForm();
    if (!ReadTotals()) {
        FinalTotalsNotRead(automatic);
        return;
    }
    KeepCostTexts();
    // No program known (none, or none learnt yet): nothing to store, nothing to zero, and not retried.
    if (link_.CurrentProgramNumber == 0 || link_.CurrentProgramNumber == kNoProgramKnown) {
        DropEndOfLot();
        return;
    }
    const QDateTime ended = FillLotForm();
    const std::optional<int> stored = StoreEndedLot(ended);
    if (!stored) {
        LotNotStored(automatic);
        return;
    }
    if (endOfLot_.ZeroAfterEndOfLot)
        LeaveStoredLot(automatic);
    if (State().Machine.PrintLotAtEnd == 1 && *stored > 0)
        PrintEndedLot(*stored);
    if (endOfLot_.ZeroAfterEndOfLot)
        ZeroTotalsAfterLot();
    FinishEndOfLot(automatic);
}

void TMain::CountAutomaticEnd()
{
    ++endOfLot_.AutoEndCounter;
    cntfinlav->setText(QStringLiteral("Contatore Fine Lav. : ") + QString::number(endOfLot_.AutoEndCounter));
}

void TMain::EndOfLotNotCompleted(bool automatic, const QString& logText, const QString& message, const QString& why)
{
    AddLog(logText);
    // A pending automatic end that fails again is not told again.
    if (!automatic || !endOfLot_.AutoEndFailed)
        Messages().Error(message);
    if (automatic)
        PostponeAutoEnd(why);
}

void TMain::FinalTotalsNotRead(bool automatic)
{
    // Without the final totals nothing is stored and nothing is zeroed: the unit keeps the lot.
    EndOfLotNotCompleted(automatic, QStringLiteral("Fine lavorazione non completata: totali non letti\r\n"),
                         QStringLiteral("Totali finali non letti: la bolla non è stata archiviata e i totali "
                                        "della centralina non sono stati azzerati."),
                         QStringLiteral("totali non letti"));
}

void TMain::LotNotStored(bool automatic)
{
    // The lot stays in the unit: it is not zeroed, so that it can be ended again.
    EndOfLotNotCompleted(automatic, QStringLiteral("Fine lavorazione: bolla non archiviata, totali non azzerati\r\n"),
                         QStringLiteral("La bolla non è stata archiviata e i totali della centralina non sono "
                                        "stati azzerati."),
                         QStringLiteral("bolla non archiviata"));
}

void TMain::PrepareLotForm()
{
    Frame11->ShowPreviousLot(QString());
    TNewBolla* lotForm = Forms.NewBolla;
    lotForm->SetProgramCode(PadLeft(QString::number(link_.CurrentProgramNumber), 2));
    lotForm->SetCorrections(false, false);
}

void TMain::KeepCostTexts()
{
    if (figures_.CostPerKgLire <= 0)
        return;
    figures_.CostTextTitle = QStringLiteral("Costo al Kg. ");
    figures_.CostTextLire = QStringLiteral("L. ") + PadLeft(QString::number(figures_.CostPerKgLire, 'f', 0), 6);
    figures_.CostTextEuro = QStringLiteral("€. ") + PadLeft(QString::number(figures_.CostPerKgEuro, 'f', 3), 10);
    figures_.ProductionText = Frame11->ProductionText();
}

void TMain::DropEndOfLot()
{
    endOfLot_.ResumeLotPending = false;
    endOfLot_.ResumeLotNumber = 0;
    endOfLot_.AutoEndOfLot = false;
    endOfLot_.AutoEndFailed = false;
    endOfLot_.AutoEndRetryPolls = 0;
}

LotFigures::Shown TMain::ShowRunTotalsInLotForm(QString (*weight)(qint64))
{
    LotFigures::Shown shown;
    const GradeTableTexts table = Frame11->Figures();
    for (size_t g = 1; g <= 15; ++g) {
        shown.Totals[g] = weight(figures_.RunGradeTotals[g]);
        shown.Percents[g] = table.Percents[g];
    }
    shown.Lavorato = weight(figures_.RunWorkedTotal);
    shown.LavoratoP = table.WorkedPercent;
    shown.Pesato = weight(figures_.RunBenchRejects);
    shown.PesatoP = table.BenchPercent;
    shown.NonPesato = weight(figures_.RunSortingRejects);
    shown.NonPesatoP = table.SortingPercent;
    shown.Totale = weight(figures_.RunGrandTotal);
    Forms.NewBolla->ShowFigures(shown);
    return shown;
}

QDateTime TMain::FillLotForm()
{
    State().Lot.LotProgramCode = PadLeft(QString::number(link_.CurrentProgramNumber), 2);
    TNewBolla* lotForm = Forms.NewBolla;
    // The weights go to the lot form from the unit's totals in grams, never from the display,
    // whose kilograms have one decimal only.
    const bool grams = State().Machine.TotalsInGrams == 1;
    LotReportFigures& ended = endOfLot_.EndedLotFigures;
    ended.Figures = ShowRunTotalsInLotForm(grams ? LotFigures::GramsText : KilogramText);
    ended.UnitLabel = LotFigures::UnitLabel(grams);
    // The running program's grade names go with the lot, not those the form showed last.
    std::array<QString, 16> names;
    for (int g = 1; g <= 15; ++g)
        names[size_t(g)] = Frame11->GradeName(g);
    lotForm->ShowGradeNames(names);
    const QDateTime now = QDateTime::currentDateTime();
    lotForm->SetLotDateTime(now);
    ended.Date = now.date();
    ended.Time = now.time();
    lotForm->SetDeclaredWeight(kNoDeclaredWeight);
    return now;
}

TLotRecord TMain::EndedLotRecord(const TLotRecord& header, const QString& declaredWeight, const QDateTime& when) const
{
    EndedLotFigures figures;
    figures.GradeTotals = figures_.RunGradeTotals;
    figures.Worked = figures_.RunWorkedTotal;
    figures.BenchRejects = figures_.RunBenchRejects;
    figures.SortingRejects = figures_.RunSortingRejects;
    return ::EndedLotRecord(link_.CurrentProgramNumber, header, declaredWeight, when, figures);
}

std::optional<int> TMain::StoreEndedLot(const QDateTime& when)
{
    if (State().Machine.ArchivingEnabled != 1)
        return 0;
    TNewBolla* lotForm = Forms.NewBolla;
    // In bolle.dat a delete may have moved the resumed lot, or removed it: it is stored where
    // its record stands now, or as a new lot, never over another lot.
    int resumed = endOfLot_.ResumeLotPending ? ResumedLotNumber() : 0;
    const int records = settings_.LotsInMySQL ? 0 : LotRecordCount(LotArchive(State()));
    // Beyond the end of bolle.dat by more than one record, it would leave a hole of zeros: a new lot.
    if (!settings_.LotsInMySQL && resumed > records + 1)
        resumed = 0;
    TLotRecord header = endOfLot_.RunHeader;
    // With no header typed or loaded, the lot keeps the one it was stored or left with.
    if (!HasHeader(header)) {
        const bool recorded = resumed > 0 && (settings_.LotsInMySQL || resumed <= records);
        if (recorded)
            StoredLotHeader(resumed, header);
        else if (endOfLot_.RunStateRead)
            header = endOfLot_.RunStateLot;
    }
    // The form shows the ended lot; the record is built from the same values.
    lotForm->ShowHeader(header);
    int n = 0;
    bool stored = false;
    if (resumed > 0) {
        n = resumed;
        // A resumed lot keeps the declared weight it was stored with.
        QString declared = StoredDeclaredWeight(n);
        if (declared.isEmpty())
            declared = kNoDeclaredWeight;
        else
            lotForm->SetDeclaredWeight(declared);
        stored = SaveEndedLot(n, EndedLotRecord(header, declared, when));
    } else {
        // The table is asked for its count and its numbers only, never for the whole list.
        if (settings_.LotsInMySQL)
            CountStoredLots();
        else
            FillLotList();
        n = settings_.LotsInMySQL ? NextFreeLotNumber() : State().Lots.LotCount + 1;
        // Only bolle.dat: in a shared table another station may take the number while this one is down.
        if (n > 0 && !settings_.LotsInMySQL)
            NameLotInRunState(n, header);
        stored = n > 0 && SaveEndedLot(n, EndedLotRecord(header, kNoDeclaredWeight, when));
        if (stored)
            ++State().Lots.LotCount;
    }
    if (!stored)
        return std::nullopt;
    if (endOfLot_.ResumeLotPending)
        endOfLot_.ResumeLotNumber = n;
    return n;
}

void TMain::NameLotInRunState(int number, const TLotRecord& header)
{
    // The run state names the new lot before it is stored, as a resumed lot: a stop between the
    // store and the run state written after it ends this lot again in its own record at the
    // restart, never as a second lot. A run state that cannot be written is told, and the lot is
    // stored all the same.
    TRunState run = State().Run;
    run.RunLotNumber = number;
    run.RunProgramNumber = link_.CurrentProgramNumber;
    run.PendingZeroing.clear();
    run.EndStateStored = false;
    TLotRecord lot = header;
    lot.LotProgramCode = PadLeft(QString::number(link_.CurrentProgramNumber), 4);
    lot.LotDeclaredWeight = run.RunLotWeight;
    TakeRunDisplayFigures(*Frame11, figures_, lot, run);
    QString error;
    SaveRunState(State().DataDir, run, lot, &error);
    ShowFileError(error);
}

void TMain::LeaveStoredLot(bool automatic)
{
    // At once the run state names no pending lot and says that the unit still owes its
    // zeroing: a restart from here neither stores this lot again nor resumes it.
    endOfLot_.ResumeLotPending = false;
    endOfLot_.ResumeLotNumber = 0;
    SetRunHeader(TLotRecord{});
    SaveRunStateAfterLot(automatic ? QStringLiteral("v1") : QStringLiteral("V1"), false);
}

void TMain::PrintEndedLot(int number)
{
    TNewBolla* lotForm = Forms.NewBolla;
    for (int g = 1; g <= 15 && Forms.CalibCorret; ++g)
        lotForm->SetGradeCorrection(g, settings_.GradeCorrection[size_t(g)]);
    // The unit's totals, the run display's percentages and the grand total with the bench rejects,
    // as the lot form was filled, in the unit of the machine setting.
    PrintLotReport(number, QStringLiteral("LAVORAZIONE"), endOfLot_.EndedLotFigures);
}

void TMain::ZeroTotalsAfterLot()
{
    const Zeroing zeroing = ZeroUnitTotals();
    // Declined, the unit keeps counting on the stored lot's totals.
    SaveRunStateAfterLot(QString(), zeroing == Zeroing::Declined);
}

void TMain::FinishEndOfLot(bool automatic)
{
    if (automatic) {
        // One code comes off each barcode queue, and is dropped.
        if (BarcodeThread()) {
            QString dropped;
            if (BarcodeThread()->CountP() > 0)
                BarcodeThread()->TakeNextCodeP(dropped);
            if (BarcodeThread()->CountC() > 0)
                BarcodeThread()->TakeNextCodeC(dropped);
        }
        endOfLot_.AutoEndOfLot = false;
    } else if (link_.StateRecord.State == QLatin1String("5")) {
        // The end state the unit shows belongs to the lot the operator has just ended, and a
        // restart in it stores nothing: the run state written after the lot says so too.
        endOfLot_.EndStateSeen = true;
        TRunState& run = State().Run;
        if (!run.EndStateStored && run.RunLotNumber == 0 && endOfLot_.RunStateRead) {
            run.EndStateStored = true;
            SaveRunStateWith(State(), endOfLot_.RunStateLot);
        }
    }
    endOfLot_.AutoEndFailed = false;
    endOfLot_.AutoEndRetryPolls = 0;
    figures_.TraceBaseWeights.fill(0);
    figures_.TraceBasePieces.fill(0);
}
