// TMain: the set-up dialogs of the menu Servizio > Installazione and Bolle > Correzione Calibri.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "lots/TNewBolla.h"
#include "platform/Messages.h"
#include "programs/TNewProgram.h"
#include "setup/TCalibCorret.h"
#include "setup/TImpAzienda.h"
#include "setup/TImpCosti.h"
#include "setup/TInstallazione.h"
#include "setup/TParProg.h"
#include "setup/Tcalimgplani.h"
#include "setup/Tpasswd.h"
#include "storage/CompanyHeaderFile.h"
#include "storage/SharedState.h"

#include <QLabel>

// Opens the set-up dialogs, stores what is confirmed in them and brings the running console into
// line with it. The installation settings are edited as copies and end in a new link to the unit,
// while program parameters, correction flags and company header are handed to their dialogs
// directly. Costs pass through TakeCostsFromDialog, which start-up uses as well.
void TMain::Impostazione1Click()
{
    if (!installLoggedIn_) {
        if (!Messages().YesNo(QStringLiteral("Attenzione! le modifiche apportate nel quadro che segue possono alterare "
                                             "il funzionamento della macchina. Si vuole proseguire?")))
            return;
        // A granted password is remembered, so later openings skip both the warning and the
        // question; a refused one leaves the flag false and is asked for again.
        installLoggedIn_ = Forms.passwd->Ask(settings_.InstallPassword);
        if (!installLoggedIn_)
            return;
    }
    // The dialog works on copies: when it is cancelled, the live configuration has not been
    // touched.
    TMachineConfig config = State().Machine;
    TInstallSettings edited = settings_;
    if (Forms.ParProg)
        Forms.Installazione->SetPrintFont(settings_.ProgramParams.PrintFont);
    if (!Forms.Installazione->Execute(config, edited, link_.BoardType))
        return;
    State().Machine = config;
    // The cast assigns only the TInstallSettings part of settings_; its other members, such as
    // ProgramParams, keep their values.
    static_cast<TInstallSettings&>(settings_) = edited;

    SaveConfig();
    SaveMachineConfig();
    // Must follow both saves, so that it reads back the edited values instead of bringing back the
    // old ones. RelinkUnit then works with the result.
    LoadConfig();
    SetStatusText(0, QString());
    SetStatusText(1, QString());
    RelinkUnit();
    UnitToSetUpAgain();
    IdentifyBoardAgain();
}

std::unique_ptr<cQZ98> TMain::NewUnitLink(int port) const
{
    return std::make_unique<cQZ98>(quint8(port), settings_.OldBoardMode ? 9600 : 19200);
}

void TMain::RelinkUnit()
{
    // The old link is closed and destroyed before the new one opens, because both may name the
    // same port. When the index is 0 or the port does not open, unitLink_ stays null and users of
    // UnitLink() have to test for it.
    if (unitLink_)
        unitLink_->Close();
    unitLink_.reset();
    std::unique_ptr<cQZ98> link = NewUnitLink(State().Machine.ControlPortIndex);
    if (State().Machine.ControlPortIndex > 0 && link->Open()) {
        unitLink_ = std::move(link);
        return;
    }
    Messages().Error(QStringLiteral("Com non disponibile nel computer, il programma terminera!"));
}

void TMain::Programma2Click()
{
    TMachineConfig& machine = State().Machine;
    if (!Forms.ParProg->Execute(machine, settings_.ProgramParams, endOfLot_.ResumeLotPending))
        return;
    const bool grams = machine.TotalsInGrams == 1;
    Frame11->SetUnitLabels(grams);
    Forms.NewBolla->SetUnitLabels(grams);
    SaveMachineConfig();
    SaveConfig();
    // Copied into the shared state at once, so a changed folder counts without a restart.
    State().TraceabilityDir = settings_.ProgramParams.TraceDir;
    State().SecondTraceabilityDir = settings_.ProgramParams.SecondTraceDir;
}

void TMain::CorrezioneCalibri1Click()
{
    if (!Forms.CalibCorret->Execute(settings_.GradeCorrection))
        return;
    QString error;
    if (!TCalibCorret::SaveFlags(ConfigFileName(), settings_.GradeCorrection, &error))
        Messages().Error(error);
}

void TMain::CalibrazionePianta1Click()
{
    Tcalimgplani& plan = *Forms.calimgplani;
    if (!plan.Execute())
        return;
    TNewProgram& editor = *Forms.NewProgram;
    // The whole set is read, entries 1 to 24 are overwritten and the set is handed back, so entry
    // 0 passes through unchanged.
    TExitRectangles exits = editor.ExitRectangles();
    for (int k = 1; k <= 24; ++k) {
        const TExitCorners& c = plan.ExitCorners()[size_t(k)];
        exits.ypos[size_t(k)] = c.Top;
        exits.yposf[size_t(k)] = c.Bottom;
        exits.xpos[size_t(k)] = c.Left;
        exits.xposf[size_t(k)] = c.Right;
    }
    editor.SetExitRectangles(exits);
    SaveConfig();
}

void TMain::Azienda1Click()
{
    if (!Forms.ImpAzienda->Execute(State().Company))
        return;
    QString error;
    SaveCompanyHeader(State().DataDir, State().Company, &error);
    ShowFileError(error);
}

void TMain::TakeCostsFromDialog()
{
    const TTakenCosts taken = Forms.ImpCosti->TakeCosts();
    State().Costs = Forms.ImpCosti->CostTexts();
    figures_.CostPerMinute = taken.CostPerMinute;
    figures_.RunCostLire = taken.RunCostLire;
    // An amount of 0 turns the cost figures off, one above 0 turns them on.
    figures_.CostEnabled = figures_.RunCostLire > 0;
}

void TMain::Costi2Click()
{
    if (Forms.ImpCosti->Execute()) {
        TakeCostsFromDialog();
        QString error;
        TImpCosti::SaveCosts(State().DataDir, State().Costs, &error);
        ShowFileError(error);
    }
    // Runs after a cancelled dialog too.
    Totali1Click();
}
