// The end of a lot, by the unit or by the operator.
#include "TMain.h"

#include "Clock.h"
#include "EventLog.h"
#include "Messages.h"
#include "RunStateFile.h"
#include "SharedState.h"
#include "StateFiles.h"
#include "TCalibCorret.h"
#include "TFrame1.h"
#include "TModDati.h"
#include "TNewBolla.h"
#include "TextHelpers.h"
#include "cQZ98.h"
#include "tPolling.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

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

bool HasHeader(const TLotRecord& lot)
{
    return !lot.LotCode.isEmpty() || !lot.LotProducerCode.isEmpty() || !lot.LotProducerName.isEmpty() ||
           !lot.LotNote.isEmpty();
}

}  // namespace

TMain::Zeroing TMain::ZeroUnitTotals()
{
    const bool automatic = AutoEndOfLot == 1;
    if (!automatic) {
        Messages().Beep();
        if (!Messages().YesNo(QStringLiteral("I totali verranno azzerati, vuoi continuare ?")))
            return Zeroing::Declined;
        if (!UnitAnswers())
            return Zeroing::NotConfirmed;
    }
    const qint32 before = RunGrandTotal;
    LoopMode = 99;
    if (UnitLink) {
        UnitLink->Delay(400);  // 4e-6 day
        UnitLink->SendSimple(automatic ? QStringLiteral("v") : QStringLiteral("V"), QStringLiteral("1"));
        UnitLink->Delay(400);
    }
    LoopMode = 0;
    const bool read = ReadTotals();
    RunStartMinutes = Clock::Now() * 1440.0;
    RateBaseTotal = 1;
    TraceBaseWeights.fill(0);
    TraceBasePieces.fill(0);
    // Zeroed counters read back as nothing, or at least as less than before on a unit that weighs on.
    if (read && (RunGrandTotal == 0 || RunGrandTotal < before))
        return Zeroing::Confirmed;
    AddLog(QStringLiteral("Azzeramento dei totali non confermato dalla centralina\r\n"));
    Messages().Error(QStringLiteral("L'azzeramento dei totali non è stato confermato dalla centralina: "
                                    "controllare i totali e ripetere l'azzeramento (F8)."));
    return Zeroing::NotConfirmed;
}

void TMain::PostponeAutoEnd(const QString& why)
{
    AddLog(QStringLiteral("Fine lavorazione automatica rinviata: ") + why + QStringLiteral("\r\n"));
    AutoEndFailed = true;
    AutoEndRetryPolls = kAutoEndRetryPolls;
}

void TMain::SaveRunStateAfterLot(const QString& zeroing, bool totalsFromDisplay)
{
    TRunState& run = State().Run;
    run.RunLotNumber = 0;
    run.RunProgramNumber = CurrentProgramNumber;
    run.PendingZeroing = zeroing;
    TLotRecord next;
    next.LotProgramCode = PadLeft(QString::number(CurrentProgramNumber), 4);
    next.LotDeclaredWeight = run.RunLotWeight;
    for (int g = 1; g <= 15; ++g)
        next.GradeTotals[size_t(g)] = totalsFromDisplay
                                          ? RunStateFigure(Frame11->TotC[size_t(g)]->text(), RunGradeTotals[size_t(g)])
                                          : QStringLiteral("0");
    next.LotBenchRejects = totalsFromDisplay ? RunStateFigure(Frame11->Pesato->text(), RunBenchRejects) : QStringLiteral("0");
    next.LotSortingRejects =
        totalsFromDisplay ? RunStateFigure(Frame11->NonPesato->text(), RunSortingRejects) : QStringLiteral("0");
    RunStateLot = next;
    RunStateRead = true;
    SaveRunStateWith(State(), next);
}

void TMain::FinishPendingZeroing()
{
    TRunState& run = State().Run;
    const QString command = run.PendingZeroing;
    AddLog(QStringLiteral("Azzeramento in sospeso della bolla archiviata: ") + command + QStringLiteral("\r\n"));
    const int kept = AutoEndOfLot;
    AutoEndOfLot = command == QLatin1String("v1") ? 1 : 0;
    ZeroUnitTotals();
    AutoEndOfLot = kept;
    // The end state the unit still shows belongs to the lot already stored.
    if (StateRecord.State == QLatin1String("5"))
        EndStateSeen = 1;
    run.PendingZeroing.clear();
    if (RunStateRead)
        SaveRunStateWith(State(), RunStateLot);
}

void TMain::Partita1Click()
{
    const bool automatic = AutoEndOfLot == 1;
    if (automatic && !AutoEndFailed) {
        ++AutoEndCounter;
        cntfinlav->setText(QStringLiteral("Contatore Fine Lav. : ") + QString::number(AutoEndCounter));
    }
    if (!UnitAnswers()) {
        if (automatic)
            PostponeAutoEnd(QStringLiteral("centralina spenta"));
        return;
    }
    Frame11->LavorPrec->clear();
    TNewBolla* lotForm = Forms.NewBolla;
    lotForm->NProgramma->setText(PadLeft(QString::number(CurrentProgramNumber), 2));
    lotForm->Corr->setChecked(false);
    lotForm->Pes->setChecked(false);

    if (!ReadTotals()) {
        // Without the final totals nothing is stored and nothing is zeroed: the unit keeps the lot.
        AddLog(QStringLiteral("Fine lavorazione non completata: totali non letti\r\n"));
        if (!automatic || !AutoEndFailed)
            Messages().Error(QStringLiteral("Totali finali non letti: la bolla non è stata archiviata e i totali "
                                            "della centralina non sono stati azzerati."));
        if (automatic)
            PostponeAutoEnd(QStringLiteral("totali non letti"));
        return;
    }
    if (CostPerKgLire > 0) {
        CostTextTitle = QStringLiteral("Costo al Kg. ");
        CostTextLire = QStringLiteral("L. ") + PadLeft(QString::number(CostPerKgLire, 'f', 0), 6);
        CostTextEuro = QStringLiteral("€. ") + PadLeft(QString::number(CostPerKgEuro, 'f', 3), 10);
        ProductionText = Frame11->Production->text();
    }
    // No program known (none, or none learnt yet): nothing to store, nothing to zero, and not retried.
    if (CurrentProgramNumber == 0 || CurrentProgramNumber == 9999) {
        ResumeLotPending = 0;
        ResumeLotNumber = 0;
        AutoEndOfLot = 0;
        AutoEndFailed = false;
        AutoEndRetryPolls = 0;
        return;
    }
    State().Lot.LotProgramCode = PadLeft(QString::number(CurrentProgramNumber), 2);
    // The weights go to the lot form from the unit's totals in grams, never from the display,
    // whose kilograms have one decimal only.
    const bool grams = State().Machine.TotalsInGrams == 1;
    auto weight = [grams](qint64 v) { return grams ? PadLeft(QString::number(v), 8) : KilogramText(v); };
    for (int g = 1; g <= 15; ++g) {
        lotForm->TotC[size_t(g)]->setText(weight(RunGradeTotals[size_t(g)]));
        lotForm->TotP[size_t(g)]->setText(Frame11->TotP[size_t(g)]->text());
        // The running program's grade names go with the lot, not those the form showed last.
        lotForm->NomeCal[size_t(g)]->setText(Frame11->NomeCal[size_t(g)]->text());
    }
    lotForm->Lavorato->setText(weight(RunWorkedTotal));
    lotForm->LavoratoP->setText(Frame11->LavoratoP->text());
    lotForm->Pesato->setText(weight(RunBenchRejects));
    lotForm->PesatoP->setText(Frame11->PesatoP->text());
    lotForm->NonPesato->setText(weight(RunSortingRejects));
    lotForm->NonPesatoP->setText(Frame11->NonPesatoP->text());
    lotForm->Totale->setText(weight(RunGrandTotal));
    const QDateTime now = QDateTime::currentDateTime();
    lotForm->SetLotDateTime(now);
    lotForm->TotalePart->setText(QStringLiteral("       0"));

    int n = 0;
    bool stored = true;
    if (State().Machine.ArchivingEnabled == 1) {
        // In bolle.dat a delete may have moved the resumed lot, or removed it: it is stored where
        // its record stands now, or as a new lot, never over another lot.
        const int resumed = ResumeLotPending == 1 ? ResumedLotNumber() : 0;
        TLotRecord header;
        header.LotCode = Forms.ModDati->Numero->text();
        header.LotProducerCode = Forms.ModDati->Codice->text();
        header.LotProducerName = Forms.ModDati->Descrizione->text();
        header.LotNote = Forms.ModDati->Note->text();
        // With no header typed or loaded, the lot keeps the one it was stored or left with.
        if (!HasHeader(header)) {
            if (resumed > 0)
                StoredLotHeader(resumed, header);
            else if (RunStateRead)
                header = RunStateLot;
        }
        lotForm->Numero->setText(header.LotCode);
        lotForm->NomeProd->setText(header.LotProducerName);
        lotForm->CodProd->setText(header.LotProducerCode);
        lotForm->SetNoteText(header.LotNote);
        if (resumed > 0) {
            n = resumed;
            // A resumed lot keeps the declared weight it was stored with.
            const QString declared = StoredDeclaredWeight(n);
            if (!declared.isEmpty())
                lotForm->TotalePart->setText(declared);
            stored = SaveLot(n);
        } else {
            FillLotList();
            n = LotsInMySQL ? NextFreeLotNumber() : State().Lots.LotCount + 1;
            stored = n > 0 && SaveLot(n);
            if (stored)
                ++State().Lots.LotCount;
        }
        if (stored && ResumeLotPending == 1)
            ResumeLotNumber = n;
    }
    if (!stored) {
        // The lot stays in the unit: it is not zeroed, so that it can be ended again.
        AddLog(QStringLiteral("Fine lavorazione: bolla non archiviata, totali non azzerati\r\n"));
        if (!automatic || !AutoEndFailed)
            Messages().Error(QStringLiteral("La bolla non è stata archiviata e i totali della centralina non sono "
                                            "stati azzerati."));
        if (automatic)
            PostponeAutoEnd(QStringLiteral("bolla non archiviata"));
        return;
    }
    if (ZeroAfterEndOfLot == 1) {
        // At once the run state names no pending lot and says that the unit still owes its
        // zeroing: a restart from here neither stores this lot again nor resumes it.
        ResumeLotPending = 0;
        ResumeLotNumber = 0;
        for (QLineEdit* e : {Forms.ModDati->Codice, Forms.ModDati->Descrizione, Forms.ModDati->Note, Forms.ModDati->Numero})
            e->clear();
        SaveRunStateAfterLot(automatic ? QStringLiteral("v1") : QStringLiteral("V1"), false);
    }
    if (State().Machine.PrintLotAtEnd == 1 && n > 0) {
        for (int g = 1; g <= 15 && Forms.CalibCorret; ++g)
            lotForm->GradeCorrection[size_t(g)] = Forms.CalibCorret->Calck[size_t(g)]->isChecked();
        PrintLotReport(n, QStringLiteral("LAVORAZIONE"));
    }
    if (ZeroAfterEndOfLot == 1) {
        const Zeroing zeroing = ZeroUnitTotals();
        // Declined, the unit keeps counting on the stored lot's totals.
        SaveRunStateAfterLot(QString(), zeroing == Zeroing::Declined);
    }
    if (automatic) {
        if (BarcodeThread) {
            QString dropped;
            if (BarcodeThread->CountP() > 0)
                BarcodeThread->TakeNextCodeP(dropped);
            if (BarcodeThread->CountC() > 0)
                BarcodeThread->TakeNextCodeC(dropped);
        }
        AutoEndOfLot = 0;
    }
    AutoEndFailed = false;
    AutoEndRetryPolls = 0;
    TraceBaseWeights.fill(0);
    TraceBasePieces.fill(0);
}
