// The main window's side of the sorting programs: the list, loading and storing, the numbers.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "lots/LotStore.h"
#include "lots/TListaBolle.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "programs/ProgramTable.h"
#include "programs/TListaProgrammi.h"
#include "programs/TNewProgram.h"
#include "storage/LotFile.h"
#include "storage/NumberHelpers.h"
#include "storage/ProgramsFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

namespace {
const QString kClosedTable = QStringLiteral("Archivio non disponibile: il database MySQL non è collegato.");
// Rows of the table bolle read by one statement.
constexpr int kLotSliceRows = 20000;
}  // namespace

// Reports a missing or closed table itself, so callers only need to stop when they get null and
// should not add a message of their own.
Dataset* TMain::OpenTable(const std::unique_ptr<Dataset>& table)
{
    if (table && table->Active())
        return table.get();
    Messages().Error(kClosedTable);
    return nullptr;
}

void TMain::LoadProgramList()
{
    ::LoadProgramList(State().DataDir, State().Programs);
}

void TMain::FillProgramList()
{
    TListaProgrammi& picker = *Forms.ListaProgrammi;
    TProgramList& list = State().Programs;
    if (!settings_.ProgramsInMySQL) {
        ::LoadProgramList(State().DataDir, State().Programs);
        picker.ClearEntries();
        for (int k = 1; k <= list.ProgramCount; ++k)
            picker.AddEntry(list.ProgramNames.value(k));
        picker.SetCountText(PadLeft(QString::number(picker.EntryCount()), 4));
        return;
    }
    Dataset* t = OpenTable(archives_.tableprog);
    if (!t)
        return;
    TListaBolle* filter = Forms.ListaBolle;
    picker.ClearEntries();
    if (filter)
        filter->ClearProgramRows();
    const int rows = t->RecordCount();
    const int size = rows < 100 ? 100 : rows;
    list.ProgramNames.resize(size);
    list.ProgramNumbers.resize(size);
    for (int k = 1; k < size; ++k) {
        list.ProgramNames[k].clear();
        list.ProgramNumbers[k] = 0;
    }
    int k = 1;
    for (t->First(); !t->Eof(); t->Next()) {
        if (list.ProgramNames.size() <= k) {
            list.ProgramNames.resize(k + 100);
            list.ProgramNumbers.resize(k + 100);
        }
        const QString code = ProgramTable::RowCode(*t);
        QString error;
        const auto number = IntegerValue(code, &error);
        if (!number) {
            Messages().Error(error);
            break;
        }
        list.ProgramNames[k] = ProgramTable::RowName(*t);
        list.ProgramNumbers[k] = *number;
        picker.AddEntry(list.ProgramNames[k]);
        if (filter)
            filter->AddProgramRow(list.ProgramNames[k]);
        ++k;
    }
    list.ProgramCount = k;
    picker.SetCountText(PadLeft(QString::number(rows), 4));
}

bool TMain::LoadProgram(int number)
{
    TProgramRecord& record = State().Program;
    bool found = false;
    if (settings_.ProgramsInMySQL) {
        if (Dataset* t = OpenTable(archives_.tableprog)) {
            TProgramRecord loaded = record;
            found = ProgramTable::Load(*t, number, loaded);
            if (found)
                record = loaded;
            else if (t->Failed())
                t->ShowError();
        }
    } else {
        found = LoadProgramFromFile(State().DataDir, number, record);
    }
    return found;
}

void TMain::FillProgramEditor()
{
    Forms.NewProgram->ShowRecord(State().Program, settings_.WeightMultiplier);
    editorRecord_ = State().Program;
}

// The shared current program becomes the starting record, so whatever the editor does not
// overwrite on saving comes from there.
void TMain::ClearProgramEditor()
{
    Forms.NewProgram->Clear();
    editorRecord_ = State().Program;
}

bool TMain::SaveProgram(int number)
{
    if (number < 1 || number > 99) {
        Messages().Error(
            QStringLiteral("Il numero di programma %1 non è valido (da 1 a 99): il programma non è stato salvato!")
                .arg(number));
        return false;
    }
    // The hidden packaging of grades 13 to 15 is that of the program the editor was filled with.
    TProgramRecord record = editorRecord_;
    QString boundError;
    const bool whole = Forms.NewProgram->TakeRecord(record, settings_.WeightMultiplier, &boundError);
    State().Program = record;
    QString error;
    bool saved = false;
    if (settings_.ProgramsInMySQL) {
        Dataset* t = OpenTable(archives_.tableprog);
        if (!t)
            return false;
        if (whole)
            saved = ProgramTable::Save(*t, number, State().Program, &error);
        else
            error = boundError;
    } else if (whole || State().Program.ProgramName.trimmed().isEmpty()) {
        // A program without a name is refused for that first.
        saved = SaveProgramToFile(State().DataDir, number, State().Program, &error);
    } else {
        error = boundError;
    }
    if (!saved) {
        Messages().Error(error);
        return false;
    }
    editorRecord_ = State().Program;
    return true;
}

// Gives the lowest free number from 1 to 99, 100 when all are taken, or 0 when the table cannot be
// read. NewProgramNumber relies on telling these apart.
int TMain::NextFreeProgramCode()
{
    if (!settings_.ProgramsInMySQL) {
        ::LoadProgramList(State().DataDir, State().Programs);
        const TProgramList& list = State().Programs;
        // Entry 0 is unused and must be left out. With 1, 2 and 4 taken, the loop returns 3.
        const QList<int> taken = list.ProgramNumbers.mid(1, list.ProgramCount);
        for (int n = 1; n <= 99; ++n)
            if (!taken.contains(n))
                return n;
        return 100;
    }
    Dataset* t = OpenTable(archives_.tableprog);
    if (!t)
        return 0;
    for (int n = 1; n <= 99; ++n) {
        if (!ProgramTable::Locate(*t, n)) {
            // Locate answers false both for a missing row and for a failed query. Without this
            // check a database error would pass for a free number.
            if (t->Failed()) {
                t->ShowError();
                return 0;
            }
            return n;
        }
    }
    return 100;
}

bool TMain::ProgramUsedByLots(int number, bool* failed)
{
    if (failed)
        *failed = false;
    // A lot names its program in two digits ("07"); older records may hold " 7" or "7".
    auto names = [number](QStringView code) { return WholeNumber(code.trimmed().toString()) == number; };
    if (settings_.LotsInMySQL) {
        Dataset* t = OpenTable(archives_.Tablebolle);
        if (!t) {
            if (failed)
                *failed = true;
            return true;
        }
        // Only the program codes, a slice of rows at a time.
        bool used = false;
        std::optional<qint64> after;
        for (;;) {
            int rows = 0;
            qint64 last = 0;
            const bool read = t->ReadKeyRangeTexts({QStringLiteral("num_bolla"), QStringLiteral("cod_program")}, after,
                                                   kLotSliceRows, [&](const QStringView* values) {
                                                       ++rows;
                                                       last = values[0].toLongLong();
                                                       used = used || names(values[1]);
                                                   });
            if (!read) {
                t->ShowError();
                if (failed)
                    *failed = true;
                return true;
            }
            if (used || rows < kLotSliceRows)
                return used;
            after = last;
        }
    }
    // One reading of the lot file; the current lot and the lot list stay as they are.
    const LotArchiveFile archive = LotArchive(State());
    if (!QFileInfo::exists(archive.Path()))
        return false;
    bool used = false;
    QString error;
    const bool read = archive.ReadLotRecordTexts(
        State().Lot,
        [&](int, const TLotRecord& lot, const QString&) {
            used = names(lot.LotProgramCode);
            return !used;
        },
        &error);
    if (!read) {
        ShowFileError(error);
        if (failed)
            *failed = true;
    }
    return used;
}
