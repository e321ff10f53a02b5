#pragma once
// The main window's test seam: its steps, its forms and the state a test sets up that the program
// itself only changes through its own steps.
#include "console/TMain.h"
#include "link/tPolling.h"
#include "storage/SharedState.h"

#include <memory>
#include <utility>

// A step of the main window, called as the window itself calls it: Step(main, arguments...).
#define ORVANE_TMAIN_STEP(name)                                                                                        \
    template <class... Args>                                                                                           \
    static decltype(auto) name(TMain& main, Args&&... args)                                                            \
    {                                                                                                                  \
        return main.name(std::forward<Args>(args)...);                                                                 \
    }

class TMainTestAccess {
public:
    ORVANE_TMAIN_STEP(FormShow)
    ORVANE_TMAIN_STEP(LoadConfig)
    ORVANE_TMAIN_STEP(SaveConfig)
    ORVANE_TMAIN_STEP(SaveMachineConfig)
    ORVANE_TMAIN_STEP(SetServerActive)
    ORVANE_TMAIN_STEP(Timer1Timer)
    ORVANE_TMAIN_STEP(LoadProgramList)
    ORVANE_TMAIN_STEP(FillProgramList)
    ORVANE_TMAIN_STEP(LoadProgram)
    ORVANE_TMAIN_STEP(SaveProgram)
    ORVANE_TMAIN_STEP(FillProgramEditor)
    ORVANE_TMAIN_STEP(ClearProgramEditor)
    ORVANE_TMAIN_STEP(NextFreeProgramCode)
    ORVANE_TMAIN_STEP(ProgramUsedByLots)
    ORVANE_TMAIN_STEP(SendProgram)
    ORVANE_TMAIN_STEP(StartLot)
    ORVANE_TMAIN_STEP(FillProducerList)
    ORVANE_TMAIN_STEP(FillLotList)
    ORVANE_TMAIN_STEP(NextFreeLotNumber)
    ORVANE_TMAIN_STEP(SaveLot)
    ORVANE_TMAIN_STEP(PrintLotReport)
    ORVANE_TMAIN_STEP(PrintCostReport)
    ORVANE_TMAIN_STEP(LoadLot)
    ORVANE_TMAIN_STEP(ClearNewLotForm)
    ORVANE_TMAIN_STEP(FillProducerComboLot)
    ORVANE_TMAIN_STEP(ResumedLotNumber)
    ORVANE_TMAIN_STEP(RememberLotRecord)
    ORVANE_TMAIN_STEP(FillLotListFiltered)
    ORVANE_TMAIN_STEP(ConvertLotArchiveToDatabase)
    ORVANE_TMAIN_STEP(ShowProgram)
    ORVANE_TMAIN_STEP(ShowTotals)
    ORVANE_TMAIN_STEP(ShowProgramInStatusBar)
    ORVANE_TMAIN_STEP(SetStatusText)
    ORVANE_TMAIN_STEP(ServerSocket1ClientError)
    ORVANE_TMAIN_STEP(SendRemoteTraceLines)
    ORVANE_TMAIN_STEP(RemoteWatch)
    // Menu items that can be disabled, called as the window's own code calls them.
    ORVANE_TMAIN_STEP(Cancella2Click)
    ORVANE_TMAIN_STEP(TabellaTara1Click)

    static TMainForms& Forms(TMain& main) { return main.Forms; }
    // The program-wide state, writable.
    static TSharedState& State(TMain& main) { return main.State(); }
    // The settings as the option forms edit them before SaveConfig writes them.
    static void SetSettings(TMain& main, const TMainSettings& settings) { main.settings_ = settings; }

    // The cell values the cell test display or the remote tare test took last.
    static const rcTestCelle& CellValues(const TMain& main) { return main.CellValues(); }

    static void SetLoopMode(TMain& main, LoopMode mode) { main.SetLoopMode(mode); }
    static void SetPollTick(TMain& main, int tick) { main.link_.PollTick = tick; }
    static void SetControlUnitOn(TMain& main, bool on) { main.link_.ControlUnitOn = on; }
    static void SetCurrentProgramNumber(TMain& main, int number) { main.SetCurrentProgramNumber(number); }
    static void IdentifyBoardAgain(TMain& main) { main.IdentifyBoardAgain(); }
    static void QueueKappaValues(TMain& main, const QString& kappa) { main.QueueKappaValues(kappa); }

    // Replaces the run figures: the totals and the cost window of a test.
    static void SetFigures(TMain& main, const RunFigures& figures) { main.figures_ = figures; }
    // Stops a transfer where it stands.
    static void SetSendMode(TMain& main, SendMode mode) { main.transfer_.SendMode = mode; }
    // The F payload of the program, as a test empties it before the commands are built again.
    static void SetProgramHeaderCmd(TMain& main, const QString& header) { main.transfer_.ProgramHeaderCmd = header; }
    // Polls until the next automatic totals read; 0 reads at the next poll in a working state.
    static void SetTotalsCountdown(TMain& main, int polls) { main.periodic_.TotalsCountdown = polls; }
    // The started or resumed lot that is pending, and its number.
    static void SetResumeLot(TMain& main, bool pending, int number)
    {
        main.endOfLot_.ResumeLotPending = pending;
        main.endOfLot_.ResumeLotNumber = number;
    }
    // Puts another poller in place of the one start-up made, which must have ended.
    static void ReplaceBarcodeThread(TMain& main, std::unique_ptr<tPolling> thread)
    {
        main.barcodeThread_ = std::move(thread);
    }
};

#undef ORVANE_TMAIN_STEP
