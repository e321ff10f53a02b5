// The program menu (Nuovo, Modifica, Copia, Cancella) and the edit of the running program.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "programs/ProgramTable.h"
#include "programs/TListaProgrammi.h"
#include "programs/TNewProgram.h"
#include "storage/ProgramsFile.h"
#include "storage/SharedState.h"

namespace {
// The program number is appended directly, which is why the text ends in a space.
const QString kEditCaption = QStringLiteral("Modifica programma N. ");
const QString kAllTaken = QStringLiteral("Tutti i numeri di programma da 1 a 99 sono usati!");
constexpr int kNewHelp = 2;
constexpr int kEditHelp = 3;
constexpr int kCopyHelp = 4;
constexpr int kDeleteHelp = 5;
}  // namespace

int TMain::PickProgram(const QString& caption, int helpContext)
{
    FillProgramList();
    TListaProgrammi& picker = *Forms.ListaProgrammi;
    const QString kept = picker.windowTitle();
    if (!caption.isEmpty())
        picker.setWindowTitle(caption);
    if (helpContext >= 0)
        picker.setProperty("HelpContext", helpContext);
    int number = 0;
    if (ShowModal(picker) == QDialog::Accepted) {
        const int row = picker.CurrentRow();
        if (row >= 0)
            number = State().Programs.ProgramNumbers.value(row + 1);
    }
    picker.setWindowTitle(kept);
    return number;
}

int TMain::NewProgramNumber()
{
    // Three results are possible: 1 to 99 is free, 100 means all are taken, and 0 means the table
    // could not be read. The last has already been reported, so it passes through without a second
    // message.
    const int n = NextFreeProgramCode();
    if (n > 99) {
        Messages().Error(kAllTaken);
        return 0;
    }
    return n;
}

bool TMain::ShowEditor()
{
    TNewProgram& editor = *Forms.NewProgram;
    editor.SetNameRequired(!settings_.ProgramsInMySQL);
    return ShowModal(editor) == QDialog::Accepted;
}

void TMain::Nuovo1Click()
{
    FillProgramList();
    // Clearing also resets the record that SaveProgram starts from, so nothing is carried over
    // from a program edited earlier.
    ClearProgramEditor();
    const int n = NewProgramNumber();
    if (n <= 0)
        return;
    TNewProgram& editor = *Forms.NewProgram;
    editor.SetHelpContext(kNewHelp);
    editor.setWindowTitle(kEditCaption + QString::number(n));
    if (ShowEditor())
        SaveProgram(n);
}

void TMain::Modifica1Click()
{
    TNewProgram& editor = *Forms.NewProgram;
    const QString kept = editor.windowTitle();
    editor.SetHelpContext(kEditHelp);
    const int n = PickProgram(QString(), kEditHelp);
    if (n > 0) {
        editor.setWindowTitle(kEditCaption + QString::number(n));
        LoadProgram(n);
        FillProgramEditor();
        if (ShowEditor() && SaveProgram(n) && n == link_.CurrentProgramNumber) {
            ShowProgram();
            if (BuildProgramCommands() && link_.MachineState > 0)
                ArmProgramTransfer();
        }
    }
    editor.setWindowTitle(kept);
}

void TMain::Copia1Click()
{
    const int n = NewProgramNumber();
    if (n <= 0)
        return;
    const int source = PickProgram(QStringLiteral(" Copia Programma "), kCopyHelp);
    if (source > 0) {
        LoadProgram(source);
        FillProgramEditor();
        if (ShowEditor())
            SaveProgram(n);
    }
}

// The refusals run from cheapest to dearest: the running program is a comparison of numbers, while
// use by lots may mean reading the whole lot archive.
void TMain::Cancella1Click()
{
    const int n = PickProgram(QStringLiteral(" Cancella Programma "), kDeleteHelp);
    if (n <= 0)
        return;
    if (n == link_.CurrentProgramNumber) {
        Messages().Error(QStringLiteral("Il programma è quello corrente; non è possibile cancellarlo!"));
        return;
    }
    bool failed = false;
    const bool used = ProgramUsedByLots(n, &failed);
    // Must be tested before the result: with a closed lot table the search answers true, and the
    // operator would be told that lots use the program.
    if (failed)
        return;
    if (used) {
        Messages().Error(QStringLiteral("Il programma è usato da alcune bolle; non è possibile cancellarlo!"));
        return;
    }
    if (settings_.ProgramsInMySQL) {
        if (Dataset* t = OpenTable(archives_.tableprog); t && !ProgramTable::Delete(*t, n))
            t->ShowError();
        return;
    }
    QString error;
    if (!DeleteProgramFromFile(State().DataDir, n, &error))
        Messages().Error(error);
}

void TMain::ModificaPU1Click()
{
    TNewProgram& editor = *Forms.NewProgram;
    const QString kept = editor.windowTitle();
    editor.SetHelpContext(kEditHelp);
    const int n = link_.CurrentProgramNumber;
    editor.setWindowTitle(kEditCaption + QString::number(n));
    if (n >= 1 && n <= 99) {
        LoadProgram(n);
        FillProgramEditor();
        if (ShowEditor() && SaveProgram(n)) {
            ShowProgram();
            if (BuildProgramCommands() && link_.MachineState > 0)
                ArmProgramTransfer();
        }
    }
    editor.setWindowTitle(kept);
}
