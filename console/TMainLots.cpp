// The main window's side of the lots: the lot store, the lot list, the lot form's combos, the
// producers, the lot-data dialog and the resume of a stored lot.
#include "console/TMain.h"

#include "console/StateFiles.h"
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
        : picker_(picker), caption_(picker.windowTitle()), prompt_(picker.Label1->text()), count_(picker.Label2->text())
    {
        picker.setWindowTitle(caption);
        picker.Label1->setText(prompt);
        picker.Label2->setText(count);
    }
    ~RelabelledPicker()
    {
        picker_.setWindowTitle(caption_);
        picker_.Label1->setText(prompt_);
        picker_.Label2->setText(count_);
    }
    RelabelledPicker(const RelabelledPicker&) = delete;
    RelabelledPicker& operator=(const RelabelledPicker&) = delete;

    // The picked row, or -1 when the picker was cancelled.
    int Pick()
    {
        if (ShowModal(picker_) != QDialog::Accepted)
            return -1;
        return picker_.ListaBox->currentRow();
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
    if (!form.ProgramLoader)
        form.ProgramLoader = [&main](int n) { return main.LoadProgram(n); };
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
    return LotStore(LotForm(main), state, main.Settings().LotsInMySQL, main.Archives().Tablebolle.get(),
                    std::move(programs));
}

namespace {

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
    ::FillProducerList(*producers, State().Producers, *Forms.ListaProgrammi->ListaBox, *Forms.ListaProgrammi->NumMax,
                       *Forms.ListaBolle->Prodlist);
}

void TMain::FillProducerComboData()
{
    if (Dataset* producers = OpenOrNull(archives_.tableprod))
        FillProducerCombo(*producers, *Forms.ModDati->produttori);
    else
        Forms.ModDati->produttori->clear();
}

void TMain::FillProducerComboLot()
{
    if (Dataset* producers = OpenOrNull(archives_.tableprod))
        FillProducerCombo(*producers, *LotForm(*this).Produttori);
    else
        LotForm(*this).Produttori->clear();
}

void TMain::FillProgramCombo()
{
    QComboBox* combo = LotForm(*this).Programma;
    combo->clear();
    Dataset* programs = settings_.ProgramsInMySQL ? OpenOrNull(archives_.tableprog) : nullptr;
    if (programs) {
        if (!programs->First()) {
            programs->ShowError();
            return;
        }
        for (; !programs->Eof(); programs->Next())
            combo->addItem(ProgramTable::RowName(*programs));
    } else {
        // Programs in the programs file: the combo follows the program list.
        const TProgramList& list = State().Programs;
        for (int k = 1; k <= list.ProgramCount && k < list.ProgramNames.size(); ++k)
            combo->addItem(list.ProgramNames[k]);
    }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void TMain::FillLotList()
{
    if (!settings_.LotsInMySQL) {
        FillLotListFromFile(LotArchive(State()), State().Lots, *Forms.ListaProgrammi->ListaBox,
                            *Forms.ListaProgrammi->NumMax);
        return;
    }
    if (Dataset* lots = OpenTable(archives_.Tablebolle))
        FillLotListFromTable(*lots, State().Programs, State().Lots, *Forms.ListaBolle->ListaBox,
                             *Forms.ListaBolle->NumMax);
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
    if (!StoreOf(*this, State()).SaveLot(number))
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
    const bool loaded = StoreOf(*this, State()).LoadLot(numberText, settings_.WeightMultiplier, transfer_.PreloadCmds);
    if (const auto n = WholeNumber(numberText))
        RememberLotRecord(*n);
    return loaded;
}

void TMain::ClearNewLotForm()
{
    TNewBolla& form = LotForm(*this);
    form.NProgramma->setText(QStringLiteral("01"));
    form.Numero->clear();
    FillProgramCombo();
    FillProducerComboLot();
    for (int k = 1; k <= 15; ++k) {
        form.TotC[size_t(k)]->setText(QStringLiteral("0"));
        form.TotP[size_t(k)]->clear();
    }
    for (QLabel* l : {form.Lavorato, form.Totale, form.LavoratoP, form.PesatoP, form.NonPesatoP})
        l->setText(QStringLiteral("0"));
    form.Pesato->setText(QStringLiteral("0"));
    form.NonPesato->setText(QStringLiteral("0"));
    form.NomeProd->clear();
    form.TotalePart->clear();
    form.CodProd->clear();
    form.SetNoteText(QString());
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
    data.FormActivate();
    if (ShowModal(data) != QDialog::Accepted) {
        data.Numero->setText(data.SavedNumero);
        data.Codice->setText(data.SavedCodice);
        data.Descrizione->setText(data.SavedDescrizione);
        data.Note->setText(data.SavedNote);
    }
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
        picker.ListaBox->setItems(lots.LotLines.mid(1, qMax(0, qMin(lots.LotCount, int(lots.LotLines.size()) - 1))));
        picker.NumMax->setText(PadLeft(QString::number(picker.ListaBox->count()), 4));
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

void TMain::RememberLotRecord(int number)
{
    if (settings_.LotsInMySQL)
        return;
    if (!resumedRecords_)
        resumedRecords_ = std::make_shared<ResumedLotRecords>();
    resumedRecords_->Remember(LotArchive(State()), number);
}

int TMain::ResumedLotNumber()
{
    // In the table a lot keeps its number; in bolle.dat its number is where its record stands.
    if (settings_.LotsInMySQL || !resumedRecords_)
        return endOfLot_.ResumeLotNumber;
    return resumedRecords_->Locate(LotArchive(State()), endOfLot_.ResumeLotNumber);
}

QString TMain::StoredDeclaredWeight(int number)
{
    if (!settings_.LotsInMySQL)
        return ResumedLotRecords::DeclaredWeight(LotArchive(State()), number);
    Dataset* lots = OpenOrNull(archives_.Tablebolle);
    if (!lots || !LotStore::LocateLot(*lots, number))
        return QString();
    return LotStore::RowDeclaredWeight(*lots);
}

bool TMain::StoredLotHeader(int number, TLotRecord& header)
{
    if (!settings_.LotsInMySQL) {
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
