// The service tools of the menus Assistenza and Lavorazione > Controllo, and the main loop's
// displays of their procedures (loop modes 1 to 6).
#include "console/TMain.h"

#include "console/LogLine.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/NumberText.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TContrCal.h"
#include "setup/TTestCelle.h"
#include "setup/TTestEncoder.h"
#include "setup/TTestMagneti.h"
#include "setup/TTestMem.h"
#include "setup/TTestOscilloscopio.h"
#include "setup/TTestTazzeVuote.h"
#include "storage/OscCaptureFile.h"
#include "storage/SharedState.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Shown by the handlers that judge the unit by ControlUnitOn, the outcome of the last status poll;
// those that call UnitAnswers() first return without this message.
const QString kUnitOff = QStringLiteral("La centralina è spenta, accenderla per favore!");
// How long one tick of the cell test goes on with its request before the window has its turn
// (link units, 43 ms).
constexpr quint16 kStepResult = 50;

}  // namespace

// The cell test has no start command. Setting the mode is enough, because TestDisplayTick then
// issues the "Q" request itself while the modal window is open.
void TMain::ControlloCELLE1Click()
{
    if (!UnitAnswers() || !UnitLink() || !Forms.TestCelle)
        return;
    SetLoopMode(LoopMode::CellTest);
    ShowModal(*Forms.TestCelle);
    // The link is fetched again because the main loop has run while the window was open. A cell
    // request may still be half done at that point, so it is cancelled before the status poll gets
    // the port back.
    if (UnitLink())
        UnitLink()->CancelCells();
    SetLoopMode(LoopMode::Poll);
}

// Two exchanges share one window: the tares are read once with "R", then the stored test runs and
// TestDisplayTick shows its lines. Hold keeps poll and displays off the port until the test has
// started.
void TMain::Memorizzato1Click()
{
    if (!UnitAnswers() || !UnitLink() || !Forms.TestMem)
        return;
    TTestMem& form = *Forms.TestMem;
    SetLoopMode(LoopMode::Hold);
    // Cleared first, so that an unanswered tare request leaves the window without the tares of an
    // earlier opening.
    form.ClearTares();
    if (UnitLink()->RequestCells(QStringLiteral("R"), cQZ98::kCellReply)) {
        rcTestCelle tares;
        UnitLink()->GetCells(tares);
        form.ShowTares(tares, settings_.WeightMultiplier);
    }
    // The display mode is set only after the unit accepts the start; otherwise the window does not
    // open at all.
    if (UnitLink()->StartStoredTest(cQZ98::kStoredTestReply)) {
        SetLoopMode(LoopMode::StoredTest);
        ShowModal(form);
    }
    // The stop lies outside the start's condition, so it is sent even after a start that was not
    // accepted. A refused stop is reported, and the loop returns to polling all the same.
    if (UnitLink() && !UnitLink()->StopStoredTest()) {
        Messages().Beep();
        Messages().Error(QStringLiteral("Termine Memorizzato non accettato!"));
    }
    SetLoopMode(LoopMode::Poll);
}

// Unlike the stored test, the stop is sent only if the start was accepted, and a refused stop
// gives just a beep.
void TMain::Encoder1Click()
{
    if (!UnitAnswers() || !UnitLink() || !Forms.TestEncoder)
        return;
    if (UnitLink()->StartEncoderTest(cQZ98::kEncoderReply)) {
        SetLoopMode(LoopMode::EncoderTest);
        Forms.TestEncoder->Clear();
        ShowModal(*Forms.TestEncoder);
        if (UnitLink() && !UnitLink()->StopEncoderTest())
            Messages().Beep();
    }
    SetLoopMode(LoopMode::Poll);
}

// Lets the operator adjust the line Kappas while TestDisplayTick shows the calibration records. On
// acceptance the values are saved and then sent to the unit; each early return comes before the
// mode changes, so the loop is never left in calibration mode.
void TMain::Calibrazione1Click()
{
    LogLine(QStringLiteral("iniz calibrazione"));
    if (!Messages().YesNo(
            QStringLiteral("Verificare che la macchina sia vuota, premere Yes per eseguire la calibrazione.")))
        return;
    if (!link_.ControlUnitOn) {
        Messages().Error(kUnitOff);
        return;
    }
    if (!Forms.Calibrazione_Linee)
        return;
    TCalibrazione_Linee& form = *Forms.Calibrazione_Linee;
    // A reference into the machine configuration: whatever is written through it changes the live
    // values. The copy below is what a cancelled window puts back.
    std::array<int, 7>& kappa = State().Machine.LineKappa;
    const std::array<int, 7> kept = kappa;
    form.FillKappa(kappa);
    form.SetUnitLink(&unitLink_);
    SetLoopMode(LoopMode::LineCalibration);
    if (ShowModal(form) == QDialog::Accepted) {
        // The values stored are the values sent: a text that is not a Kappa keeps the line's own.
        form.ReadKappa(kappa);
        SaveMachineConfig();
        const QString kappaString = TCalibrazione_Linee::KappaString(kappa);
        // Board types below 3, including the initial 0, get the Kappas along with the board
        // set-up; from type 3 on, the values are queued by themselves.
        if (link_.BoardType < 3) {
            KappaWithBoardSetUp(kappaString);
        } else {
            QueueKappaValues(kappaString);
        }
    } else {
        kappa = kept;
    }
    SetLoopMode(LoopMode::Poll);
    LogLine(QStringLiteral("fine calibrazione"));
}

// The loop mode is not touched here, and TestDisplayTick has no case for this test: the form works
// through the link given to Open. Closing the window sends "U" with "000" whatever was done in it.
void TMain::TestMagneti1Click()
{
    LogLine(QStringLiteral("iniz test magneti"));
    if (!Messages().YesNo(QStringLiteral("Verificare che la macchina sia vuota, premere Yes per eseguire il Test.")))
        return;
    if (!link_.ControlUnitOn) {
        Messages().Error(kUnitOff);
        return;
    }
    if (!Forms.TestMagneti)
        return;
    Forms.TestMagneti->Open(&unitLink_);
    ShowModal(*Forms.TestMagneti);
    if (UnitLink())
        UnitLink()->SendSimple(QStringLiteral("U"), QStringLiteral("000"));
    LogLine(QStringLiteral("fine test magneti"));
}

// The mode alone reads nothing: TestDisplayTick takes empty-cup records only while the form's
// Running() is above 0. It is therefore reset both before opening and after closing.
void TMain::ControlloTazze1Click()
{
    LogLine(QStringLiteral("iniz controllo tazze"));
    if (!Messages().YesNo(QStringLiteral("Verificare che la macchina sia vuota, premere Yes per eseguire il test.")))
        return;
    if (!link_.ControlUnitOn) {
        Messages().Error(kUnitOff);
        return;
    }
    if (!Forms.TestTazzeVuote)
        return;
    TTestTazzeVuote& form = *Forms.TestTazzeVuote;
    SetLoopMode(LoopMode::EmptyCupTest);
    form.SetRunning(0);
    form.SetUnitLink(&unitLink_);
    // The starting limit is ten weight units in grams: a multiplier of 5 gives "50". With no
    // multiplier set it is the text "010".
    form.ResetLimit(settings_.WeightMultiplier > 0 ? QString::number(settings_.WeightMultiplier * 10)
                                                   : QStringLiteral("010"));
    ShowModal(form);
    form.SetRunning(0);
    if (UnitLink())
        UnitLink()->StopEmptyCups();
    SetLoopMode(LoopMode::Poll);
    LogLine(QStringLiteral("fine controllo tazze"));
}

void TMain::Oscilloscopio1Click()
{
    if (!Messages().YesNo(QStringLiteral("Attenzione! nel quadro che segue è possibile alterare il funzionamento "
                                         "della macchina, si vuole proseguire?")))
        return;
    if (!link_.ControlUnitOn) {
        Messages().Error(kUnitOff);
        return;
    }
    if (!Forms.TestOscilloscopio)
        return;
    TTestOscilloscopio& form = *Forms.TestOscilloscopio;
    // "Aggiorna" stores the phase and opens the form again with it as the base.
    for (;;) {
        form.Fill(State().Machine);
        form.SetUnitLink(&unitLink_);
        form.SetRunning(0);
        SetLoopMode(LoopMode::Oscilloscope);
        const bool update = ShowModal(form) == QDialog::Accepted;
        if (update) {
            State().Machine.EncoderZeroPhase = form.NewPhase();
            LineCountChangedOnUnit();
            SaveMachineConfig();
            // Sent with the next answered poll, once the loop is back in mode 0.
            SetUpBoardAgain();
        }
        SetLoopMode(LoopMode::Poll);
        // A trace may still be running when the window closes, by either way out. It is stopped
        // before the form is filled and opened again.
        if (form.Running() > 0) {
            form.ForgetCapture();
            if (UnitLink())
                UnitLink()->StopTrace();
        }
        if (!update)
            break;
    }
}

// Called from TestDisplayTick only with the form present and running; the link must exist, as it
// is not checked here. Without a new record the tick changes nothing.
void TMain::OscilloscopeTick()
{
    TTestOscilloscopio& form = *Forms.TestOscilloscopio;
    std::shared_ptr<const rcTracciaGrafica> record = UnitLink()->GetTraceRecord();
    if (!record)
        return;
    State().LastTraceRecord = record;
    if (form.SavesToFile()) {
        QString error;
        OscCaptureRecord capture{record->Tazza, {}};
        capture.Samples.reserve(100);
        // Samples are numbered from 1 to 100 in the record; element 0 is not written to the file.
        for (size_t k = 1; k <= 100; ++k)
            capture.Samples << record->Campioni[k];
        if (AppendOscFile(form.CaptureLineText(), &capture, &error)) {
            // Forgetting the error after a good write lets the same one be told again later. While
            // it persists, twenty failing ticks in a row give one message instead of twenty.
            captureFileError_.clear();
        } else if (error != captureFileError_) {
            captureFileError_ = error;
            Messages().Error(error);
        }
    }
    form.ShowTraceRecord(*record, State().Machine.CupsPerLine);
    // A remote client follows the trace: the samples go to it and the chart is not drawn.
    if (remote_.RemoteMode == RemoteTest::Oscilloscope) {
        SendRemoteTraceLines(*record);
        return;
    }
    form.DrawChosenPhase();
}

void TMain::Controllo1Click()
{
    if (!UnitAnswers() || !Forms.ContrCal)
        return;
    TContrCal& form = *Forms.ContrCal;
    // The form gets a function rather than figures, so weights are looked up in Frame11 at the
    // moment it asks for them.
    form.SetGradeWeights([this](int grade) { return Frame11->GradeWeights(grade); });
    form.SetUnitLink(&unitLink_);
    const TProgramRecord& program = State().Program;
    // Indexed by exit number, 1 to 16. An exit is in use if one of the 12 grades names it in one
    // of its 4 places: " 5 " in GradeExits[3][2] marks exit 5, and the search for 5 ends there.
    std::array<bool, 17> exitsInUse{};
    for (int e = 1; e <= 16; ++e) {
        bool inUse = false;
        for (size_t g = 1; g <= 12 && !inUse; ++g)
            for (size_t s = 1; s <= 4 && !inUse; ++s)
                inUse = WholeNumber(program.GradeExits[g][s].trimmed()) == e;
        exitsInUse[size_t(e)] = inUse;
    }
    form.Fill(State().Machine.ExitCount, exitsInUse);
    ShowModal(form);
}

// Does one display step for the current mode, while the handler that set it waits in its modal
// window. The caller must make sure the link exists; forms are checked here. Poll and Hold fall to
// the default and do nothing.
void TMain::TestDisplayTick()
{
    cQZ98* unit = UnitLink();
    const int multiplier = settings_.WeightMultiplier;
    switch (link_.LoopMode) {
    case LoopMode::CellTest:
        // In steps: a unit that has gone silent keeps the window and its Escape answering.
        if (Forms.TestCelle &&
            unit->StepCells(QStringLiteral("Q"), cQZ98::kCellReply, kStepResult) == cQZ98::StepResult::Replied) {
            unit->GetCells(cellValues_);
            Forms.TestCelle->ShowCells(cellValues_, multiplier);
        }
        break;
    case LoopMode::StoredTest:
        for (int line = 1; line <= 6 && Forms.TestMem; ++line) {
            rcTestMemorizzato stored;
            unit->GetStoredLine(line, stored);
            Forms.TestMem->ShowStoredLine(line, stored, multiplier);
        }
        break;
    case LoopMode::LineCalibration:
        // With no record to hand, the window keeps showing the previous one.
        if (const auto record = unit->GetCalibrationRecord(); record && Forms.Calibrazione_Linee)
            Forms.Calibrazione_Linee->ShowCalibrationRecord(*record, multiplier);
        break;
    case LoopMode::EncoderTest: {
        rcTestEncoder values;
        unit->GetEncoderValues(values);
        if (Forms.TestEncoder)
            Forms.TestEncoder->ShowEncoder(values);
        break;
    }
    case LoopMode::EmptyCupTest:
        if (Forms.TestTazzeVuote && Forms.TestTazzeVuote->Running() > 0) {
            if (const auto record = unit->GetEmptyCupsRecord())
                Forms.TestTazzeVuote->ShowEmptyCupRecord(*record, multiplier);
        }
        break;
    case LoopMode::Oscilloscope:
        if (Forms.TestOscilloscopio && Forms.TestOscilloscopio->Running() > 0)
            OscilloscopeTick();
        break;
    default: break;
    }
}
