// Program transfer: the F, G and H lines of a program and the V preload lines of a lot, one line
// per tick of the main loop; the operator's program choice; the start and resume of a lot.
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "lots/LotStore.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "programs/ProgramCommands.h"
#include "programs/TListaProgrammi.h"
#include "storage/NumberHelpers.h"
#include "storage/RunStateFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {
constexpr int kPreloadGrades = 12;
constexpr int kPreloadDigits = 8;
constexpr int kProgramLines = 31;  // F, G1 to G15, H1 to H15

// The progress figure: the per cent of a phase's lines sent.
int Percent(int done, int of)
{
    return done * 100 / of;
}

// The counter value of a preload payload ("8C" + grade + value) is blanks then at most eight
// digits; eight blanks go out as 0.
bool PreloadFits(const QString& payload)
{
    const QString value = payload.mid(4);
    if (value.size() != kPreloadDigits)
        return false;
    qsizetype i = 0;
    while (i < value.size() && value[i] == QLatin1Char(' '))
        ++i;
    for (; i < value.size(); ++i)
        if (value[i] < QLatin1Char('0') || value[i] > QLatin1Char('9'))
            return false;
    return true;
}

// A grade total of the run state that can be preloaded: an empty line, or grams not below 0.
bool PreloadTotalReadable(const LotWeight& total, const QString& line)
{
    if (!total)
        return line.trimmed().isEmpty();
    return *total >= 0;
}
}  // namespace

bool TMain::BuildCommands(QString* error)
{
    ProgramCommands commands;
    if (!commands.Build(State().Program, link_.CurrentProgramNumber, settings_.WeightMultiplier, error))
        return false;
    transfer_.ProgramHeaderCmd = commands.Header;
    transfer_.ProgramExitCmds = commands.Exits;
    transfer_.ProgramPackCmds = commands.Packs;
    return true;
}

bool TMain::BuildProgramCommands()
{
    QString error;
    if (BuildCommands(&error))
        return true;
    Messages().Error(error);
    return false;
}

void TMain::TellStartLot(const QString& text)
{
    if (text == transfer_.StartLotTold)
        return;
    transfer_.StartLotTold = text;
    Messages().Error(text);
    LogLine(text);
}

void TMain::ArmProgramTransfer()
{
    transfer_.SendStep = 1;
    transfer_.SendIndex = 1;
    transfer_.SendProgress = 0;
    transfer_.WaitsForUnit = false;
    transfer_.SendMode = SendMode::Program;
}

void TMain::SendProgram(int number)
{
    // A program that cannot be loaded leaves another one in the record: that is not sent as this one.
    if (!LoadProgram(number)) {
        Messages().Error(QStringLiteral("Il programma %1 non si può caricare: non è stato trasmesso!").arg(number));
        return;
    }
    const int kept = link_.CurrentProgramNumber;
    SetCurrentProgramNumber(number);
    const bool built = BuildProgramCommands();
    SetCurrentProgramNumber(kept);
    if (built && link_.MachineState > 0)
        ArmProgramTransfer();
}

bool TMain::SendProgramLine(const QString& letter, const QString& payload)
{
    switch (UnitLink()->SendLine(letter + payload + QLatin1Char('\r'))) {
    case cQZ98::LineResult::Sent: return true;
    case cQZ98::LineResult::NoEcho: transfer_.WaitsForUnit = true; return false;
    case cQZ98::LineResult::Failed: break;
    }
    Messages().Beep();
    Messages().Error(QStringLiteral("Il comando %1 non è andato a buon fine").arg(letter));
    LogLine(QStringLiteral("transfer line failed: ") + letter + payload.left(2));
    return true;
}

void TMain::TransferStep()
{
    if (!UnitLink())
        return;
    // A line that fails is reported by its send and not repeated; the transfer goes on with the
    // next line, so that the preloads of a lot go out whatever became of the program lines. A line
    // the unit did not echo at all leaves the transfer where it is, to be sent again.
    const auto showProgress = [this] {
        SetStatusText(2, QStringLiteral("Trasf. ") + transfer_.SendLabel + QStringLiteral("Qz4 = ") +
                             PadLeft(QString::number(transfer_.SendProgress), 3) + QStringLiteral(" %"));
    };
    if (transfer_.SendMode == SendMode::Program || transfer_.SendMode == SendMode::ProgramThenPreloads) {
        switch (transfer_.SendStep) {
        case 1:
            transfer_.SendLabel = QStringLiteral(" Programma ");
            if (!SendProgramLine(QStringLiteral("F"), transfer_.ProgramHeaderCmd))
                return showProgress();
            transfer_.SendProgress = Percent(1, kProgramLines);
            transfer_.SendIndex = 0;
            transfer_.SendStep = 2;
            break;
        case 2:
            if (transfer_.SendIndex > 0) {
                if (!SendProgramLine(QStringLiteral("G"), transfer_.ProgramExitCmds[size_t(transfer_.SendIndex)]))
                    return showProgress();
                transfer_.SendProgress = Percent(1 + transfer_.SendIndex, kProgramLines);
            }
            if (++transfer_.SendIndex == 16) {
                transfer_.SendIndex = 1;
                transfer_.SendStep = 3;
            }
            break;
        case 3:
            if (!SendProgramLine(QStringLiteral("H"), transfer_.ProgramPackCmds[size_t(transfer_.SendIndex)]))
                return showProgress();
            transfer_.SendProgress = Percent(16 + transfer_.SendIndex, kProgramLines);
            if (++transfer_.SendIndex == 16) {
                transfer_.SendIndex = 1;
                transfer_.SendStep = 4;
            }
            break;
        default:
            transfer_.SendIndex = 1;
            transfer_.SendStep = 0;
            if (transfer_.SendMode == SendMode::Program) {
                transfer_.SendMode = SendMode::None;
            } else {
                transfer_.SendMode = SendMode::Preloads;
                transfer_.SendStep = 1;
                transfer_.SendProgress = 0;
            }
            break;
        }
    }
    if (transfer_.SendMode == SendMode::Preloads) {
        transfer_.SendLabel = QStringLiteral(" Bolla ");
        if (transfer_.SendStep >= 1 && transfer_.SendStep <= kPreloadGrades) {
            // An empty payload is a total that could not be sent (the operator was told).
            const QString& payload = transfer_.PreloadCmds[size_t(transfer_.SendStep)];
            if (!payload.isEmpty()) {
                const cQZ98::LineResult sent = UnitLink()->SetTotalsCounterLine(payload);
                if (sent == cQZ98::LineResult::NoEcho) {
                    transfer_.WaitsForUnit = true;
                    return showProgress();
                }
                if (sent == cQZ98::LineResult::Failed)
                    LogLine(QStringLiteral("transfer line failed: V") + payload.left(4));
            }
            transfer_.SendProgress = Percent(transfer_.SendStep, kPreloadGrades);
            ++transfer_.SendStep;
        } else if (transfer_.SendStep < 15) {
            ++transfer_.SendStep;
        } else {
            Costi1Click();
            transfer_.SendMode = SendMode::None;
            transfer_.SendStep = transfer_.SendIndex = transfer_.SendProgress = 0;
        }
    }
    showProgress();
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
    TLotRecord& lot = State().Lot;
    if (lotNumber > 0) {
        LoadLot(lotNumber);
    } else {
        QString error;
        LoadRunState(State().DataDir, State().Run, lot, &error);
        ShowFileError(error);
        for (int k = 1; k <= kPreloadGrades; ++k) {
            const LotWeight& total = lot.GradeTotals[size_t(k)];
            // A line that holds no figure is not sent as 0: it is not sent at all.
            const QString& line = State().Run.FigureTexts[size_t(RunStateFigures::Grade(k))];
            transfer_.PreloadCmds[size_t(k)] = PreloadTotalReadable(total, line)
                                                   ? LotStore::CounterPreload(k, total, settings_.WeightMultiplier)
                                                   : QString();
        }
    }
    QStringList refused;
    for (int k = 1; k <= kPreloadGrades; ++k) {
        QString& payload = transfer_.PreloadCmds[size_t(k)];
        if (payload.isEmpty() || !PreloadFits(payload)) {
            payload.clear();
            refused << QString::number(k);
        }
    }
    SetRunHeader(lot);
    endOfLot_.ResumeLotNumber = lotNumber;

    // Only the lot's own program is sent: with another program in the editor its bounds would go
    // out under the lot's number.
    const int kept = link_.CurrentProgramNumber;
    const int program = WholeNumber(lot.LotProgramCode.trimmed()).value_or(0);
    SetCurrentProgramNumber(program);
    const bool loaded = LoadProgram(program);
    QString error;
    const bool built = loaded && BuildCommands(&error);
    SetCurrentProgramNumber(kept);
    if (lotNumber > 0)
        Frame11->ShowPreviousLot(QStringLiteral("Lavorazione precedente n: ") + PadLeft(QString::number(lotNumber), 4));
    if (!built) {
        if (!loaded)
            error = QStringLiteral("Il programma %1 della bolla non si può caricare").arg(lot.LotProgramCode.trimmed());
        TellStartLot(error + QStringLiteral(": né il programma né i totali della bolla sono stati trasmessi!"));
        // Nothing to send: the loop must not start the lot again at every poll.
        endOfLot_.ResumeLotPending = false;
        return;
    }
    if (!refused.isEmpty())
        TellStartLot(QStringLiteral("Il totale dei calibri %1 non è un numero intero di al massimo 8 cifre: "
                                    "non è stato trasmesso alla centralina!")
                         .arg(refused.join(QStringLiteral(", "))));
    else
        transfer_.StartLotTold.clear();
    endOfLot_.ResumeLotPending = true;
    transfer_.SendProgress = 0;
    transfer_.WaitsForUnit = false;
    transfer_.SendStep = 1;
    transfer_.SendIndex = 1;
    transfer_.SendMode = SendMode::ProgramThenPreloads;
}

void TMain::TransferUnitAnswers()
{
    transfer_.WaitsForUnit = false;
}
