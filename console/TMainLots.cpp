// The main window's side of the lots: the lot store, the lot list, the lot form's combos, the
// producers, the lot-data dialog and the resume of a stored lot.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "lots/LotListFill.h"
#include "lots/LotStore.h"
#include "lots/ProducerTable.h"
#include "lots/ResumedLotRecords.h"
#include "lots/TListaBolle.h"
#include "lots/TModDati.h"
#include "lots/TNewBolla.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/NumberText.h"
#include "programs/ProgramTable.h"
#include "programs/TListaProgrammi.h"
#include "storage/EventLog.h"
#include "storage/LotFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>

namespace {

// The picker relabelled for the length of one showing; its texts are put back however it ends.
class RelabelledPicker {
public:
    RelabelledPicker(TListaProgrammi& picker, const QString& caption, const QString& prompt, const QString& count)
        : picker_(picker), caption_(picker.windowTitle()), prompt_(picker.Prompt()), count_(picker.CountCaption())
    {
        picker.setWindowTitle(caption);
        picker.SetPrompts(prompt, count);
    }
    ~RelabelledPicker()
    {
        picker_.setWindowTitle(caption_);
        picker_.SetPrompts(prompt_, count_);
    }
    RelabelledPicker(const RelabelledPicker&) = delete;
    RelabelledPicker& operator=(const RelabelledPicker&) = delete;

    // The picked row, or -1 when the picker was cancelled.
    int Pick()
    {
        if (ShowModal(picker_) != QDialog::Accepted)
            return -1;
        return picker_.CurrentRow();
    }

private:
    TListaProgrammi& picker_;
    QString caption_;
    QString prompt_;
    QString count_;
};

}  // namespace

TNewBolla& TMain::LotForm(TMain& main)
{
    TNewBolla& form = *main.Forms.NewBolla;
    if (!form.HasProgramLoader())
        form.SetProgramLoader([&main](int n) { return main.LoadProgram(n); });
    return form;
}

LotStore TMain::StoreOf(TMain& main, TSharedState& state)
{
    LotStore::Programs programs;
    programs.LoadProgram = [&main](int n) { return main.LoadProgram(n); };
    programs.FillProgramList = [&main] { main.FillProgramList(); };
    programs.PickProgram = [&main] {
        RelabelledPicker picker(*main.Forms.ListaProgrammi, QStringLiteral(" Caricamento Programma "),
                                QStringLiteral("Programma dell'archivio INESISTENTE, selezionarne uno dalla lista."),
                                QStringLiteral("Numero Programmi"));
        return picker.Pick();
    };
    return LotStore(state, main.Settings().LotsInMySQL, main.Archives().Tablebolle.get(), std::move(programs));
}

namespace {

// Gives null without a message for a missing or closed table, so each caller decides what that
// means: leave a list alone, empty a combo or report it. OpenTable is the variant that reports the
// closed table itself.
Dataset* OpenOrNull(const std::unique_ptr<Dataset>& table)
{
    return table && table->Active() ? table.get() : nullptr;
}

}  // namespace

void TMain::FillProducerList()
{
    Dataset* producers = OpenOrNull(archives_.tableprod);
    // Without the producers archive, or while the database is closed, the list stays as it is.
    if (!settings_.ProducersInMySQL || !producers)
        return;
    std::optional<QStringList> rows;
    Forms.ListaProgrammi->FillWith([&](ListBox& list, QLineEdit& count) {
        rows = ::FillProducerList(*producers, State().Producers, list, count);
    });
    if (rows)
        Forms.ListaBolle->SetProducerRows(*rows);
}

void TMain::FillProducerComboData()
{
    Forms.ModDati->FillProducers(OpenOrNull(archives_.tableprod));
}

void TMain::FillProducerComboLot()
{
    LotForm(*this).FillProducers(OpenOrNull(archives_.tableprod));
}

void TMain::FillProgramCombo()
{
    TNewBolla& form = LotForm(*this);
    QStringList names;
    Dataset* programs = settings_.ProgramsInMySQL ? OpenOrNull(archives_.tableprog) : nullptr;
    if (programs) {
        if (!programs->First()) {
            form.ShowProgramNames({});
            programs->ShowError();
            return;
        }
        for (; !programs->Eof(); programs->Next())
            names << ProgramTable::RowName(*programs);
    } else {
        // Programs in the programs file: the combo follows the program list.
        const TProgramList& list = State().Programs;
        for (int k = 1; k <= list.ProgramCount && k < list.ProgramNames.size(); ++k)
            names << list.ProgramNames[k];
    }
    form.ShowProgramNames(names);
}

void TMain::FillLotList()
{
    if (!settings_.LotsInMySQL) {
        Forms.ListaProgrammi->FillWith([this](ListBox& list, QLineEdit& count) {
            FillLotListFromFile(LotArchive(State()), State().Lots, list, count);
        });
        return;
    }
    if (Dataset* lots = OpenTable(archives_.Tablebolle))
        Forms.ListaBolle->FillFromTable(*lots, State().Programs, State().Lots);
}

bool TMain::CountStoredLots()
{
    Dataset* lots = OpenOrNull(archives_.Tablebolle);
    const auto rows = lots ? lots->CountRows() : std::nullopt;
    if (!rows)
        return false;
    State().Lots.LotCount = int(*rows);
    return true;
}

int TMain::NextFreeLotNumber()
{
    return StoreOf(*this, State()).NextFreeLotNumber();
}

bool TMain::SaveLot(int number)
{
    if (!LotForm(*this).StoreLot(StoreOf(*this, State()), number))
        return false;
    RememberLotRecord(number);
    return true;
}

bool TMain::SaveEndedLot(int number, const TLotRecord& lot)
{
    State().Lot = lot;
    // The table takes a declared weight that is a whole number only; the figures always are.
    if (settings_.LotsInMySQL && !LotStore::TableDeclaredWeight(lot.LotDeclaredWeight))
        return false;
    std::array<QString, 16> names;
    for (int g = 1; g <= 15; ++g)
        names[size_t(g)] = Frame11->GradeName(g);
    if (!StoreOf(*this, State()).SaveLot(number, lot, names))
        return false;
    RememberLotRecord(number);
    return true;
}

bool TMain::LoadLot(int number)
{
    return LoadLot(QString::number(number));
}

bool TMain::LoadLot(const QString& numberText)
{
    FillProgramCombo();
    FillProducerComboLot();
    const bool loaded = LotForm(*this).LoadLot(StoreOf(*this, State()), numberText, settings_.WeightMultiplier,
                                               transfer_.PreloadCmds);
    if (const auto n = WholeNumber(numberText))
        RememberLotRecord(*n);
    return loaded;
}

void TMain::ClearNewLotForm()
{
    TNewBolla& form = LotForm(*this);
    FillProgramCombo();
    FillProducerComboLot();
    form.ClearLot();
    TLotRecord& lot = State().Lot;
    for (int k = 1; k <= 15; ++k)
        lot.GradeTotals[size_t(k)].reset();
    lot.LotBenchRejects.reset();
    lot.LotSortingRejects.reset();
    form.ShowProgramInLotForm(1);
}

void TMain::Dati1Click()
{
    TModDati& data = *Forms.ModDati;
    FillProducerComboData();
    data.ShowHeader(endOfLot_.RunHeader);
    data.FormActivate();
    // Not confirmed: the header as the dialog kept it when it became active.
    SetRunHeader(ShowModal(data) == QDialog::Accepted ? data.Header() : data.HeaderAtActivation());
}

void TMain::SetRunHeader(const TLotRecord& header)
{
    endOfLot_.RunHeader = TModDati::FitHeader(header);
    Forms.ModDati->ShowHeader(endOfLot_.RunHeader);
}

void TMain::Riprende1Click()
{
    if (State().Machine.ArchivingEnabled == 0) {
        Messages().Information(QStringLiteral("Archiviazione non abilitata, operazione non consentita!"));
        return;
    }
    if (!UnitAnswers())
        return;
    FillProgramList();
    FillLotList();
    TListaProgrammi& picker = *Forms.ListaProgrammi;
    const TLotList& lots = State().Lots;
    if (settings_.LotsInMySQL) {
        // The table's lot lines go to the generic picker too: it is the one the resume shows.
        picker.SetEntries(lots.LotLines.mid(1, qMax(0, qMin(lots.LotCount, int(lots.LotLines.size()) - 1))));
        picker.SetCountText(PadLeft(QString::number(picker.EntryCount()), 4));
    }
    int number = 0;
    {
        RelabelledPicker relabelled(picker, QStringLiteral("Lista Bolle"), QStringLiteral("selezionare la bolla"),
                                    QStringLiteral("Numero bolle"));
        const int row = relabelled.Pick();
        if (row < 0)
            return;
        if (!settings_.LotsInMySQL)
            number = row + 1;
        else if (row + 1 < lots.LotNumbers.size())
            number = WholeNumber(lots.LotNumbers[row + 1]).value_or(0);
    }
    if (number <= 0)
        return;
    AddLog(QStringLiteral("Reload bolla da operatore\r\n"));
    StartLot(number);
}

// Needed for the lot file only, since a lot in the table keeps its number. The store of remembered
// records is created on first use, and ResumedLotNumber relies on its absence to know that nothing
// has been remembered yet.
void TMain::RememberLotRecord(int number)
{
    if (settings_.LotsInMySQL)
        return;
    if (!resumedRecords_)
        resumedRecords_ = std::make_shared<ResumedLotRecords>();
    resumedRecords_->Remember(LotArchive(State()), number);
}

// Until a record has been remembered, the number held by the end-of-lot state is returned
// unchanged. After that the lot file is searched with it, so the result can differ from the number
// held.
int TMain::ResumedLotNumber()
{
    // In the table a lot keeps its number; in bolle.dat its number is where its record stands.
    if (settings_.LotsInMySQL || !resumedRecords_)
        return endOfLot_.ResumeLotNumber;
    return resumedRecords_->Locate(LotArchive(State()), endOfLot_.ResumeLotNumber);
}

// With the table, an empty text means that it is closed or has no such lot, and no message is
// shown for either. LocateLot must come first because the weight is read from the row it stops on.
QString TMain::StoredDeclaredWeight(int number)
{
    if (!settings_.LotsInMySQL)
        return ResumedLotRecords::DeclaredWeight(LotArchive(State()), number);
    Dataset* lots = OpenOrNull(archives_.Tablebolle);
    if (!lots || !LotStore::LocateLot(*lots, number))
        return QString();
    return LotStore::RowDeclaredWeight(*lots);
}

// On failure the caller's header is left untouched, because it is written only after the record
// has been read or the row found.
bool TMain::StoredLotHeader(int number, TLotRecord& header)
{
    if (!settings_.LotsInMySQL) {
        // The record is read into a copy, so looking at a stored lot does not disturb the current
        // one.
        TLotRecord stored = State().Lot;
        QString error;
        const bool read = LotArchive(State()).ReadLotRecord(number, stored, &error);
        ShowFileError(error);
        if (read) {
            // The record's fixed-width fields, without the blanks that fill them.
            header.LotCode = Unpadded(stored.LotCode);
            header.LotProducerCode = Unpadded(stored.LotProducerCode);
            header.LotProducerName = Unpadded(stored.LotProducerName);
            header.LotNote = Unpadded(stored.LotNote);
        }
        return read;
    }
    Dataset* lots = OpenOrNull(archives_.Tablebolle);
    if (!lots || !LotStore::LocateLot(*lots, number))
        return false;
    LotStore::ReadRowHeader(*lots, header);
    return true;
}
