// Program transfer: the F, G and H lines of a program and the V preload lines of a lot, one line
// per tick of the main loop; the operator's program choice; the start and resume of a lot.
#include "TMain.h"

#include "EventLog.h"
#include "Messages.h"
#include "NumberHelpers.h"
#include "NumberText.h"
#include "ProgramCommands.h"
#include "RunStateFile.h"
#include "SharedState.h"
#include "TFrame1.h"
#include "TListaProgrammi.h"
#include "TModDati.h"
#include "TNewProgram.h"
#include "TextHelpers.h"
#include "cQZ98.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {
constexpr quint16 kPreloadTimeout = 500;
}  // namespace

bool TMain::BuildProgramCommands()
{
    ProgramCommands commands;
    QString error;
    if (!commands.Build(*WorkingEditor(), CurrentProgramNumber, WeightMultiplier, &error)) {
        Messages().Error(error);
        return false;
    }
    ProgramHeaderCmd = commands.Header;
    ProgramExitCmds = commands.Exits;
    ProgramPackCmds = commands.Packs;
    return true;
}

void TMain::ArmProgramTransfer()
{
    SendStep = 1;
    SendIndex = 1;
    SendProgress = 0;
    SendMode = 1;
}

void TMain::SendProgram(int number)
{
    LoadProgram(number);
    const int kept = CurrentProgramNumber;
    CurrentProgramNumber = number;
    const bool built = BuildProgramCommands();
    CurrentProgramNumber = kept;
    if (built && MachineState > 0)
        ArmProgramTransfer();
}

bool TMain::SendProgramLine(const QString& letter, const QString& payload)
{
    if (UnitLink->SendCommand(letter + payload + QLatin1Char('\r'), 0))
        return true;
    Messages().Beep();
    Messages().Error(QStringLiteral("Il comando %1 non è andato a buon fine").arg(letter));
    return false;
}

void TMain::TransferStep()
{
    if (!UnitLink)
        return;
    bool sent = true;
    if (SendMode == 1 || SendMode == 3) {
        switch (SendStep) {
        case 1:
            SendLabel = QStringLiteral(" Programma ");
            sent = SendProgramLine(QStringLiteral("F"), ProgramHeaderCmd);
            SendProgress += 4;
            SendIndex = 0;
            SendStep = 2;
            break;
        case 2:
            if (SendIndex > 0) {
                sent = SendProgramLine(QStringLiteral("G"), ProgramExitCmds[size_t(SendIndex)]);
                SendProgress += 4;
            }
            if (++SendIndex == 16) {
                SendIndex = 1;
                SendStep = 3;
            }
            break;
        case 3:
            sent = SendProgramLine(QStringLiteral("H"), ProgramPackCmds[size_t(SendIndex)]);
            SendProgress += 4;
            if (++SendIndex == 16) {
                SendIndex = 1;
                SendStep = 4;
            }
            break;
        default:
            SendIndex = 1;
            SendStep = 0;
            if (SendMode == 1) {
                SendMode = 0;
            } else {
                SendMode = 2;
                SendStep = 1;
                SendProgress = 0;
            }
            break;
        }
    }
    if (sent && SendMode == 2) {
        SendLabel = QStringLiteral(" Bolla ");
        if (SendStep >= 1 && SendStep <= 12) {
            sent = UnitLink->SetTotalsCounter(kPreloadTimeout, PreloadCmds[size_t(SendStep)]);
            SendProgress += 8;
            ++SendStep;
        } else if (SendStep < 15) {
            ++SendStep;
        } else {
            Costi1Click();
            SendMode = SendStep = SendIndex = SendProgress = 0;
        }
    }
    SetStatusText(2, QStringLiteral("Trasf. ") + SendLabel + QStringLiteral("Qz4 = ") +
                         PadLeft(QString::number(SendProgress), 3) + QStringLiteral(" %"));
    if (!sent) {
        // The unit would run with half a program: the transfer ends here, reported once by the line.
        AddLog(QStringLiteral("transfer stopped:") + SendLabel);
        SendMode = SendStep = SendIndex = SendProgress = 0;
    }
}

void TMain::Programma1Click()
{
    if (!UnitAnswers())
        return;
    const int number = PickProgram(QStringLiteral(" Caricamento Programma "), -1);
    if (number > 0)
        SendProgram(number);
}

void TMain::StartLot(int lotNumber)
{
    TLotRecord& lot = Shared().Lot;
    if (lotNumber > 0) {
        LoadLot(lotNumber);
    } else {
        LoadRunState();
        for (int k = 1; k <= 12; ++k)
            PreloadCmds[size_t(k)] = QStringLiteral("8C") + PadZeros(QString::number(k), 2) +
                                     PadLeft(DivideValue(lot.GradeTotals[size_t(k)], WeightMultiplier), 8);
    }
    TModDati& data = *Forms.ModDati;
    data.Codice->setText(lot.LotProducerCode);
    data.Descrizione->setText(lot.LotProducerName);
    data.Note->setText(lot.LotNote);
    data.Numero->setText(lot.LotCode);
    ResumeLotNumber = lotNumber;

    const int kept = CurrentProgramNumber;
    CurrentProgramNumber = WholeNumber(lot.LotProgramCode.trimmed()).value_or(0);
    LoadProgram(CurrentProgramNumber);
    const bool built = BuildProgramCommands();
    CurrentProgramNumber = kept;
    if (lotNumber > 0)
        Frame11->LavorPrec->setText(QStringLiteral("Lavorazione precedente n: ") +
                                    PadLeft(QString::number(lotNumber), 4));
    if (!built) {
        // Nothing to send: the loop must not start the lot again at every poll.
        ResumeLotPending = 0;
        return;
    }
    ResumeLotPending = 1;
    SendProgress = 0;
    SendStep = 1;
    SendIndex = 1;
    SendMode = 3;
}
