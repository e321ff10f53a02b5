// The main loop: one tick every 100 ms in the GUI thread.
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/StateFiles.h"
#include "console/TAboutBox.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "link/tPolling.h"
#include "platform/Messages.h"
#include "setup/TParProg.h"
#include "storage/MachineConfigFile.h"
#include "storage/SharedState.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QTreeWidget>

namespace {
constexpr quint16 kPollTimeout = 500;
constexpr quint16 kKappaTimeout = 1000;

// The number in a two-digit field, or nothing when it is not a number.
std::optional<int> FieldNumber(const QString& text)
{
    // Empty text also leaves ok false, so a missing field and a damaged one both come back as
    // nothing.
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Clears a flag when the scope ends, however it ends.
class FlagScope {
public:
    // The flag is raised without a look at its old value, so the caller tests it first. The object
    // keeps a reference, so the flag must outlive the scope.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }

private:
    bool& flag_;
};
}  // namespace

void TMain::ShowBarcodes()
{
    const int countP = BarcodeThread()->CountP();
    const int countC = BarcodeThread()->CountC();
    // Logged only when the queues changed: a line per tick would fill the log in minutes.
    if (countP != periodic_.ShownCodeCountP || countC != periodic_.ShownCodeCountC)
        LogLine(QStringLiteral("check Barcode...."));
    struct Queue {
        int count;
        int& shown;
        void (TFrame1::*show)(const QStringList&);
        const char* logText;
        void (tPolling::*get)(qint32, QString&) const;
    } queues[] = {
        {countP, periodic_.ShownCodeCountP, &TFrame1::ShowCodesP, "Barcode Reading....", &tPolling::GetCodeP},
        {countC, periodic_.ShownCodeCountC, &TFrame1::ShowCodesC, "Barcode C Reading....", &tPolling::GetCodeC},
    };
    for (Queue& q : queues) {
        if (q.count <= 0 || q.count == q.shown)
            continue;
        LogLine(QString::fromLatin1(q.logText));
        QStringList codes;
        for (int i = 1; i <= q.count; ++i) {
            QString code;
            (BarcodeThread()->*q.get)(i, code);
            codes << code;
            periodic_.LastBarcodeText = code;
        }
        (Frame11->*q.show)(codes);
        q.shown = q.count;
    }
    BarcodeReaderWatch();
}

void TMain::Timer1Timer()
{
    // A link box opens a nested event loop in which the timer fires again: that tick does nothing.
    if (inTick_)
        return;
    inTick_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inTick_};

    if (BarcodeThread())
        ShowBarcodes();
    SetStatusText(2, QString());
    const bool on = link_.ControlUnitOn;
    Lavorazione->menuAction()->setEnabled(on);
    Assistenza1->menuAction()->setEnabled(on);
    if (!on)
        link_.BoardIdentified = false;
    Item(QStringLiteral("Cancella2"))->setEnabled(!(endOfLot_.ResumeLotPending && endOfLot_.ResumeLotNumber > 0));
    if (!UnitLink())
        return;

    {
        // A failed command's box must not hold the loop: the polls go on behind it, so that the
        // machine is still followed (an end of lot still seen) while nobody is there to answer.
        BoxesDoNotWait linkBoxes;
        // While the unit is off the line factors wait for it: each try would fail with a box.
        if (link_.KappaSendPending && !UnitLink()->UnitSilent() &&
            UnitLink()->SendKappaValues(kKappaTimeout, link_.KappaString))
            link_.KappaSendPending = false;

        // The transfer has the port only from the status poll: while a tool or a handler holds the
        // port it waits at its next line, and while the unit gives its lines no echo the polls run
        // until one is answered.
        if (transfer_.SendMode != SendMode::None && link_.LoopMode == LoopMode::Poll && !transfer_.WaitsForUnit) {
            TransferStep();
        } else if (link_.LoopMode == LoopMode::Poll) {
            if (link_.PollTick < kPollTicks) {
                ++link_.PollTick;
            } else {
                link_.PollTick = 1;
                PollStatus();
            }
        } else if (link_.LoopMode != LoopMode::Hold) {
            TestDisplayTick();
        }
    }

    // An end that could not complete waits for its retry, counted in polls in the end state. None
    // starts while another end of lot runs: the operator's waits in its boxes while the ticks go on.
    // The tick's own end runs inside Partita1Click, which marks it running too.
    if (endOfLot_.AutoEndOfLot && !endOfLot_.EndOfLotRunning && endOfLot_.AutoEndRetryPolls == 0) {
        // Its boxes, the link's, the files' or the archive's, do not hold the loop either: a lot
        // that could not be stored is stored by a later tick once the fault clears, box or not.
        BoxesDoNotWait endOfLotBoxes;
        FlagScope busy(endOfLot_.EndOfLotBusy);
        Partita1Click();
    }
}

void TMain::PollStatus()
{
    // A port that went away (an adapter unplugged) is opened again once it is back; the unit
    // behind it is then identified anew.
    if (UnitLink()->ReopenLostPort())
        link_.BoardIdentified = false;
    if (!UnitLink()->ReadState(kPollTimeout)) {
        UnansweredPoll();
        return;
    }
    TransferUnitAnswers();
    if (!UnitLink()->StateWellFormed()) {
        // A damaged reply says nothing about the machine: this poll is ignored, logged once
        // until a good reply comes.
        if (!link_.BadStatusLogged) {
            const rcStateMachine& s = UnitLink()->StateReply();
            QString fields = s.State + s.Program + s.Speed + s.Flag + s.Cup + s.BadCups;
            fields.replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
            LogLine(QStringLiteral("Stato centralina non valido, ignorato: ") + fields);
            link_.BadStatusLogged = true;
        }
        return;
    }
    link_.BadStatusLogged = false;
    AnsweredPoll();
}

void TMain::UnansweredPoll()
{
    if (UnitLink()->LastStatusReply().contains(QLatin1String("$>"))) {
        BoxesWait upload;  // the firmware upload is a dialog of its own
        BootLoaderPrompt();
        if (!UnitLink())
            return;
    }
    StatusPanel(3)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetStatusText(3, QStringLiteral("0 - Centralina off"));
    link_.ControlUnitOn = false;
}

void TMain::AnsweredPoll()
{
    link_.ControlUnitOn = true;
    UnitLink()->GetState(link_.StateRecord);
    const rcStateMachine& s = link_.StateRecord;
    if (!s.Fc[0].isEmpty()) {
        Memo1->setVisible(true);
        const QString tree = QStringLiteral("ALBERO - ") + s.Cup;
        const QString fc = QStringLiteral("FC - %1/%2/%3/%4/%5").arg(s.Fc[0], s.Fc[1], s.Fc[2], s.Fc[3], s.Fc[4]);
        Memo1->append(tree);
        Memo1->append(fc);
        LogLine(tree);
        LogLine(fc);
    }
    StatusPanel(3)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (!link_.BoardIdentified) {
        IdentifyBoard();
        BoardSetUp();
    }

    const QChar state = s.State.isEmpty() ? QChar() : s.State.at(0);
    // A lot stored before a restart still owes its zeroing: done before its end state is seen again.
    // An end of lot that runs owes its own zeroing, and does it itself.
    if (!State().Run.PendingZeroing.isEmpty() && !endOfLot_.EndOfLotRunning)
        FinishPendingZeroing();
    static const char* const kStateTexts[] = {"0 - Accesa    ",    "1 - Stand By",    "2 - Attesa Encoder",
                                              "3 - Tara iniziale", "4 - Lavorazione", "5 - Fine partita"};
    if (state >= QLatin1Char('0') && state <= QLatin1Char('5'))
        SetStatusText(3, QString::fromLatin1(kStateTexts[state.unicode() - '0']));
    if (state >= QLatin1Char('0') && state <= QLatin1Char('3'))
        Frame11->SetFeedBlockShown(true);
    if (state == QLatin1Char('4')) {
        if (endOfLot_.AutoEndOfLot && endOfLot_.AutoEndFailed) {
            // The unit works again while its last lot is not stored: said once, F9 still ends it.
            endOfLot_.AutoEndOfLot = false;
            endOfLot_.AutoEndFailed = false;
            endOfLot_.AutoEndRetryPolls = 0;
            LogLine(QStringLiteral("Fine lavorazione automatica non completata, la centralina lavora di nuovo"));
            Messages().Error(QStringLiteral("La fine lavorazione non è stata completata: la bolla non è stata "
                                            "archiviata e i suoi totali restano nella centralina con quelli della "
                                            "nuova lavorazione. Terminarla con Fine Lavorazione (F9)."));
        }
        endOfLot_.EndStateSeen = false;
        ForgetStoredEndState();
    }
    // The end state seen while an end of lot runs (the operator's, waiting in one of its boxes) is
    // left to the first poll after it: that end keeps its own way of reading and zeroing.
    if (state == QLatin1Char('5') && !endOfLot_.EndOfLotRunning) {
        if (!endOfLot_.EndStateSeen) {
            endOfLot_.EndStateSeen = true;
            endOfLot_.AutoEndOfLot = true;
            endOfLot_.AutoEndFailed = false;
            endOfLot_.AutoEndRetryPolls = 0;
        } else if (endOfLot_.AutoEndOfLot && endOfLot_.AutoEndRetryPolls > 0) {
            --endOfLot_.AutoEndRetryPolls;
        }
    }
    if (state == QLatin1Char('4') || state == QLatin1Char('5'))
        WorkingState();

    link_.MachineState = state.unicode() - 48;
    SetStatusText(1, s.Speed.left(2) + QLatin1Char(',') + s.Speed.mid(2, 1) + QStringLiteral(" tz/s"));
    Frame11->ShowCups(s.Cup, s.BadCups);

    const std::optional<int> program = FieldNumber(s.Program);
    if (program && *program != link_.CurrentProgramNumber && (state == QLatin1Char('4') || state == QLatin1Char('5'))) {
        link_.CurrentProgramNumber = *program;
        ShowProgramInStatusBar(*program);
        ShowProgram();
        Totali1Click();
        LogLine(QStringLiteral("Reload program"));
    }

    if (state == QLatin1Char('0') || link_.BoardInitPending)
        InitialiseBoard();
}

void TMain::IdentifyBoard()
{
    if (!UnitLink()->ReadVersion(kPollTimeout))
        return;
    link_.BoardIdentified = true;
    link_.FirmwareVersion = QStringLiteral("old board");
    QString version;
    UnitLink()->GetVersion(version);
    if (!version.isEmpty())
        link_.FirmwareVersion = version;
    static const char* const kTypeNames[] = {"QZ4", "QZ4mod", "QZ5", "QZ5-1", "QZ7 6Linee"};
    if (UnitLink()->ReadType(kPollTimeout)) {
        link_.BoardType = UnitLink()->GetType();
        if (link_.BoardType >= 0 && link_.BoardType <= 4)
            link_.BoardTypeName = QString::fromLatin1(kTypeNames[link_.BoardType]);
    } else {
        link_.BoardType = 0;
    }
    if (Forms.AboutBox)
        Forms.AboutBox->ShowBoard(link_.FirmwareVersion, link_.BoardTypeName);
}

void TMain::BoardSetUp()
{
    QAction* tareTable = Item(QStringLiteral("TabellaTara1"));
    switch (link_.BoardType) {
    case 1: UnitLink()->SetTareDelay(kPollTimeout, settings_.TareDelay, 0, 94); [[fallthrough]];
    case 0:
        tareTable->setEnabled(false);
        Frame11->SetCupFieldsShown(false, false);
        break;
    case 2:
    case 3:
    case 4:
        tareTable->setEnabled(true);
        Frame11->SetCupFieldsShown(true, false);
        UnitLink()->SetTareDelay(kPollTimeout, settings_.TareDelay, settings_.FcDistance, settings_.PointGest);
        if (UnitLink()->HasVersion() && UnitLink()->ReadRotation(kPollTimeout)) {
            const int reported = UnitLink()->GetRotation() > 0 ? 1 : 0;
            SetStatusText(2,
                          reported ? QStringLiteral("set Encoder orario") : QStringLiteral("set Encoder antiorario"));
            // The unit keeps the direction it reports; the initialisation in state 0 imposes the configured one.
            if (reported != settings_.EncoderDirection)
                UnitLink()->SetRotation(kPollTimeout, reported);
        }
        break;
    default: break;
    }
}

// Sends the configured values to the unit. BoardType decides which commands go out, so
// IdentifyBoard must have run before.
void TMain::InitialiseBoard()
{
    if (link_.BoardType > 0)
        UnitLink()->SetTareDelay(kPollTimeout, settings_.TareDelay, settings_.FcDistance, settings_.PointGest);
    if (link_.BoardType > 1)
        UnitLink()->SetMagnetType(kPollTimeout, settings_.MagnetThreeStep ? 1 : 0);
    UnitLink()->SendSimple(QStringLiteral("C"), State().Machine.MachineConfigString);
    link_.BoardInitPending = false;
    if (UnitLink()->HasVersion())
        UnitLink()->SetRotation(kPollTimeout, settings_.EncoderDirection);
    // The Z command goes out only after a change of the line count or an operator reset, since
    // ResetCentralina1Click raises the same flag.
    if (link_.LineCountChanged) {
        UnitLink()->SendSimple(QStringLiteral("Z"), QString());
        link_.LineCountChanged = false;
    }
    ShowTotals();
    LogLine(QStringLiteral("init Qz5 board"));
}

void TMain::WorkingState()
{
    link_.WorkingStateSeen = true;
    const int p = FieldNumber(link_.StateRecord.Program).value_or(99);
    if (p > 0 && p < 99)
        Frame11->SetFeedBlockShown(false);
    if (p == 0) {
        TRunState& run = State().Run;
        if (endOfLot_.ResumeLotPending) {
            link_.LoopMode = LoopMode::Hold;
            StartLot(endOfLot_.ResumeLotNumber);
            link_.LoopMode = LoopMode::Poll;
            LogLine(QStringLiteral("Reload Bolla x "));
        } else if (run.RunProgramNumber > 0) {
            // Only a program that is still in the list is sent again.
            if (State().Programs.ProgramNumbers.contains(run.RunProgramNumber)) {
                link_.LoopMode = LoopMode::Hold;
                StartLot(0);
                link_.LoopMode = LoopMode::Poll;
                endOfLot_.ResumeLotPending = false;
                LogLine(QStringLiteral("reload Bolla (0)"));
            } else {
                run.RunProgramNumber = 0;
            }
        }
    }
    if (periodic_.TotalsCountdown == 0) {
        periodic_.TotalsCountdown = settings_.ProgramParams.AutoRefreshMinutes * kPollsPerMinute;
        if (settings_.ProgramParams.AutoRefreshMinutes > 0)
            Totali1Click();
    } else {
        --periodic_.TotalsCountdown;
    }
    if (periodic_.TraceCountdown == 0) {
        periodic_.TraceCountdown = settings_.ProgramParams.AutoUpdateMinutes * kPollsPerMinute;
        if (settings_.ProgramParams.AutoUpdateMinutes > 0)
            Tracciabilita1Click();
    } else {
        --periodic_.TraceCountdown;
    }
}

void TMain::SetLoopMode(LoopMode mode)
{
    link_.LoopMode = mode;
}

void TMain::SetCurrentProgramNumber(int number)
{
    link_.CurrentProgramNumber = number;
}

void TMain::IdentifyBoardAgain()
{
    link_.BoardIdentified = false;
}

void TMain::SetUpBoardAgain()
{
    link_.BoardInitPending = true;
}

void TMain::LineCountChangedOnUnit()
{
    link_.LineCountChanged = true;
}

void TMain::QueueKappaValues(const QString& kappa)
{
    link_.KappaString = kappa;
    link_.KappaSendPending = true;
}

void TMain::KappaWithBoardSetUp(const QString& kappa)
{
    link_.KappaString = kappa;
    link_.BoardInitPending = true;
}

void TMain::UnitToSetUpAgain()
{
    link_.LineCountChanged = true;
    link_.BoardInitPending = true;
    link_.ControlUnitOn = false;
    link_.CurrentProgramNumber = kNoProgramKnown;
}

void TMain::LinkAtStart()
{
    link_.BoardIdentified = false;
    link_.ControlUnitOn = false;
    link_.LineCountChanged = false;
    link_.MachineState = 0;
    link_.CurrentProgramNumber = kNoProgramKnown;
    link_.LoopMode = LoopMode::Poll;
    link_.PollTick = 1;
}

void TMain::FirmwareVersionUnknown()
{
    link_.FirmwareVersion = QStringLiteral("-----");
}
