// The end of a lot, by the unit or by the operator.
#include "TMain.h"

#include "EventLog.h"
#include "Messages.h"
#include "SharedState.h"
#include "TCalibCorret.h"
#include "TFrame1.h"
#include "TModDati.h"
#include "TNewBolla.h"
#include "TextHelpers.h"
#include "tPolling.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace {
}

void TMain::Partita1Click()
{
    const bool automatic = AutoEndOfLot == 1;
    if (automatic) {
        ++AutoEndCounter;
        cntfinlav->setText(QStringLiteral("Contatore Fine Lav. : ") + QString::number(AutoEndCounter));
    }
    if (!UnitAnswers())
        return;  // an automatic end stays due
    Frame11->LavorPrec->clear();
    TNewBolla* lotForm = Forms.NewBolla;
    lotForm->NProgramma->setText(PadLeft(QString::number(CurrentProgramNumber), 2));
    lotForm->Corr->setChecked(false);
    lotForm->Pes->setChecked(false);

    if (!ReadTotals()) {
        // Without the final totals nothing is stored and nothing is zeroed: the unit keeps the lot.
        AddLog(QStringLiteral("Fine lavorazione non completata: totali non letti\r\n"));
        Messages().Error(QStringLiteral("Totali finali non letti: la bolla non è stata archiviata e i totali "
                                        "della centralina non sono stati azzerati."));
        AutoEndOfLot = 0;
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
        return;
    }
    Shared().Lot.LotProgramCode = PadLeft(QString::number(CurrentProgramNumber), 2);
    for (int g = 1; g <= 15; ++g) {
        lotForm->TotC[size_t(g)]->setText(Frame11->TotC[size_t(g)]->text());
        lotForm->TotP[size_t(g)]->setText(Frame11->TotP[size_t(g)]->text());
        // The running program's grade names go with the lot, not those the form showed last.
        lotForm->NomeCal[size_t(g)]->setText(Frame11->NomeCal[size_t(g)]->text());
    }
    lotForm->Lavorato->setText(Frame11->Lavorato->text());
    lotForm->LavoratoP->setText(Frame11->LavoratoP->text());
    lotForm->Pesato->setText(Frame11->Pesato->text());
    lotForm->PesatoP->setText(Frame11->PesatoP->text());
    lotForm->NonPesato->setText(Frame11->NonPesato->text());
    lotForm->NonPesatoP->setText(Frame11->NonPesatoP->text());
    lotForm->Totale->setText(Frame11->Totale->text());
    const QDateTime now = QDateTime::currentDateTime();
    lotForm->SetLotDateTime(now);
    lotForm->TotalePart->setText(QStringLiteral("       0"));

    int n = 0;
    bool stored = true;
    if (Shared().Machine.ArchivingEnabled == 1) {
        lotForm->Numero->setText(Forms.ModDati->Numero->text());
        lotForm->NomeProd->setText(Forms.ModDati->Descrizione->text());
        lotForm->CodProd->setText(Forms.ModDati->Codice->text());
        lotForm->SetNoteText(Forms.ModDati->Note->text());
        // In bolle.dat a delete may have moved the resumed lot, or removed it: it is stored where
        // its record stands now, or as a new lot, never over another lot.
        const int resumed = ResumeLotPending == 1 ? ResumedLotNumber() : 0;
        if (resumed > 0) {
            n = resumed;
            // A resumed lot keeps the declared weight it was stored with.
            const QString declared = StoredDeclaredWeight(n);
            if (!declared.isEmpty())
                lotForm->TotalePart->setText(declared);
            stored = SaveLot(n);
        } else {
            FillLotList();
            n = LotsInMySQL ? NextFreeLotNumber() : Shared().Lots.LotCount + 1;
            stored = n > 0 && SaveLot(n);
            if (stored)
                ++Shared().Lots.LotCount;
        }
        if (stored && ResumeLotPending == 1)
            ResumeLotNumber = n;
    }
    if (!stored) {
        // The lot stays in the unit: it is not zeroed, so the operator can end it again.
        AddLog(QStringLiteral("Fine lavorazione: bolla non archiviata, totali non azzerati\r\n"));
        Messages().Error(QStringLiteral("La bolla non è stata archiviata e i totali della centralina non sono "
                                        "stati azzerati."));
        AutoEndOfLot = 0;
        return;
    }
    if (Shared().Machine.PrintLotAtEnd == 1 && n > 0) {
        for (int g = 1; g <= 15 && Forms.CalibCorret; ++g)
            lotForm->GradeCorrection[size_t(g)] = Forms.CalibCorret->Calck[size_t(g)]->isChecked();
        PrintLotReport(n, QStringLiteral("LAVORAZIONE"));
    }
    if (ZeroAfterEndOfLot == 1) {
        ResumeLotPending = 0;
        ResumeLotNumber = 0;
        for (QLineEdit* e : {Forms.ModDati->Codice, Forms.ModDati->Descrizione, Forms.ModDati->Note, Forms.ModDati->Numero})
            e->clear();
        Start1Click();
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
    TraceBaseWeights.fill(0);
    TraceBasePieces.fill(0);
}
