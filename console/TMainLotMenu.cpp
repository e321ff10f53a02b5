// The lot menu (edit, new, delete, print a stored lot), the lot list's filters, the producer menu
// and the reset of the control unit.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "lots/LotListFill.h"
#include "lots/LotReport.h"
#include "lots/TListaBolle.h"
#include "lots/TNewBolla.h"
#include "lots/TNewProduttore.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/NumberText.h"
#include "programs/TListaProgrammi.h"
#include "storage/EventLog.h"
#include "storage/LotFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>

namespace {

// Callers get one test for a table that does not exist and one that is closed. The pointer is only
// borrowed; the unique_ptr keeps the table.
Dataset* OpenOrNull(const std::unique_ptr<Dataset>& table)
{
    return table && table->Active() ? table.get() : nullptr;
}

const QString kNoProducers = QStringLiteral("database produttori non presente!");
const QString kCodeTaken = QStringLiteral("Codice produttore gia esistente, reinserire il codice!");

// The lot list's texts changed for one print and put back however it ends.
class PrintLabels {
public:
    explicit PrintLabels(TListaBolle& list) : list_(list) { list.SetPrintMode(true); }
    ~PrintLabels() { list_.SetPrintMode(false); }
    PrintLabels(const PrintLabels&) = delete;
    PrintLabels& operator=(const PrintLabels&) = delete;

private:
    TListaBolle& list_;
};

}  // namespace

void TMain::FillLotListFiltered(const QString& producerCode, const QString& programCode, const QDateTime& dateIni,
                                const QDateTime& dateFin)
{
    TListaBolle& list = *Forms.ListaBolle;
    if (!settings_.LotsInMySQL) {
        // bolle.dat is listed whole: record r + 1 behind row r.
        FillLotList();
        TLotList& lots = State().Lots;
        list.ShowLots(lots.LotLines.mid(0, qMax(0, qMin(lots.LotCount, int(lots.LotLines.size())))));
        if (lots.LotNumbers.size() <= lots.LotCount)
            lots.LotNumbers.resize(lots.LotCount + 100);
        for (int r = 0; r < lots.LotCount; ++r)
            lots.LotNumbers[r + 1] = QString::number(r + 1);
        return;
    }
    if (!OpenTable(archives_.Tablebolle))
        return;
    // The window's list fills in slices, the first one now and the others on the next turns.
    const bool whole = producerCode.isEmpty() && programCode.isEmpty() && !dateIni.isValid() && !dateFin.isValid();
    std::optional<LotListFilter> filter;
    if (!whole)
        filter = LotListFilter{producerCode, programCode, dateIni, dateFin};
    list.StartFill([this] { return OpenOrNull(archives_.Tablebolle); }, State().Programs, State().Lots, filter);
}

void TMain::LotListFiltersChanged()
{
    const LotListFilters filters = Forms.ListaBolle->Filters();
    QString producer;
    const int p = filters.ProducerRow;
    const TProducerList& producers = State().Producers;
    if (p >= 0 && p < producers.ProducerCount && p + 1 < producers.ProducerCodes.size())
        producer = producers.ProducerCodes[p + 1];
    QString program;
    const int g = filters.ProgramRow;
    const TProgramList& programs = State().Programs;
    if (g >= 0 && g < programs.ProgramCount && g + 1 < programs.ProgramNumbers.size())
        program = QString::number(programs.ProgramNumbers[g + 1]);
    // The pickers hold days: the interval runs from the start of the first day to the end of the last.
    const QDateTime ini(filters.DateIni, QTime(0, 0));
    const QDateTime fin(filters.DateFin.addDays(1), QTime(0, 0));
    FillLotListFiltered(producer, program, ini, fin);
}

// Gives the lot number behind a row, or 0 when there is none: row -1, a row beyond the list, or an
// entry that is not a number. Row 4 reads entry 5. Callers treat 0 or less as nothing picked.
int TMain::ListedLotNumber(int row) const
{
    const TLotList& lots = state_->Lots;
    if (row < 0 || row >= lots.LotCount || row + 1 >= lots.LotNumbers.size())
        return 0;
    return WholeNumber(lots.LotNumbers[row + 1]).value_or(0);
}

int TMain::PickStoredLot(bool clearFilters)
{
    TListaBolle& list = *Forms.ListaBolle;
    const QDate today = QDate::currentDate();
    list.SetDates(QDate(today.year(), 1, 1), today);
    FillProducerList();
    FillProgramList();
    // The program filter's rows are those of the program list, whichever store it came from.
    const TProgramList& programs = State().Programs;
    list.ClearProgramRows();
    for (int k = 1; k <= programs.ProgramCount && k < programs.ProgramNames.size(); ++k)
        list.AddProgramRow(programs.ProgramNames[k]);
    FillLotListFiltered(QString(), QString(), QDateTime(), QDateTime());
    list.FilterChanged = [this] { LotListFiltersChanged(); };
    list.WholeList = [this] { FillLotListFiltered(QString(), QString(), QDateTime(), QDateTime()); };
    // A fill selects no producer and no program: the list starts unfiltered.
    list.ClearPicks(clearFilters ? QString() : QStringLiteral("tutti"));
    return list.Pick();
}

void TMain::CopyGradeCorrection()
{
    TNewBolla& form = *Forms.NewBolla;
    for (int k = 1; k <= 15; ++k)
        form.SetGradeCorrection(k, Forms.CalibCorret && settings_.GradeCorrection[size_t(k)]);
}

void TMain::Nuova1Click()
{
    FillProgramList();
    FillLotList();
    ClearNewLotForm();
    // bolle.dat numbers its lots by record: a new lot goes after the last one.
    const int n = settings_.LotsInMySQL ? NextFreeLotNumber() : State().Lots.LotCount + 1;
    if (n <= 0)
        return;
    TNewBolla& form = *Forms.NewBolla;
    form.setWindowTitle(QStringLiteral("Nuova Bolla N:") + PadLeft(QString::number(n), 3));
    form.SetLotDateTime(QDateTime::currentDateTime());
    if (ShowModal(form) == QDialog::Accepted)
        SaveLot(n);
}

void TMain::Modifica2Click()
{
    const int row = PickStoredLot(true);
    const int n = ListedLotNumber(row);
    if (n <= 0)
        return;
    CopyGradeCorrection();
    TNewBolla& form = *Forms.NewBolla;
    LoadLot(n);
    form.RecalcLot();
    form.setWindowTitle(QStringLiteral("Modifica Bolla N:") + QString::number(n));
    form.SetCorrections(false, false);
    if (ShowModal(form) == QDialog::Accepted)
        SaveLot(n);
}

void TMain::Cancella2Click()
{
    const int row = PickStoredLot(false);
    const int n = ListedLotNumber(row);
    if (n <= 0)
        return;
    const QString line = Forms.ListaBolle->LotLine(row);
    if (!Messages().YesNo(QStringLiteral("Cancellare la bolla N: %1 ?\r\n%2").arg(n).arg(line)))
        return;
    if (settings_.LotsInMySQL) {
        Dataset* table = OpenTable(archives_.Tablebolle);
        if (!table)
            return;
        if (!table->Refresh() || !table->First()) {
            table->ShowError();
            return;
        }
        if (!table->Locate(QStringLiteral("num_bolla"), n)) {
            if (table->Failed())
                table->ShowError();
            return;
        }
        if (!table->Delete()) {
            table->ShowError();
            return;
        }
        LotDeleted(n);
        return;
    }
    // The record is deleted only while it still holds the lot the operator picked.
    const LotArchiveFile file = LotArchive(State());
    TLotList now;
    QString error;
    if (!file.LoadLotList(now, &error) || n > now.LotCount || now.LotLines.value(n - 1) != line) {
        Messages().Error(error.isEmpty() ? QStringLiteral("La bolla N: %1 non e' piu' nell'archivio.").arg(n) : error);
        return;
    }
    if (!file.DeleteLotRecord(n, &error)) {
        Messages().Error(error);
        return;
    }
    LotDeleted(n);
}

// Keeps the number of the lot waiting to be resumed valid after a deletion. With no such lot, or
// one without a number, there is nothing to adjust.
void TMain::LotDeleted(int number)
{
    if (!endOfLot_.ResumeLotPending || endOfLot_.ResumeLotNumber <= 0)
        return;
    if (settings_.LotsInMySQL) {
        // The resumed lot is gone from the table: its end stores it as a new lot, never under a
        // number that another lot may take meanwhile.
        if (endOfLot_.ResumeLotNumber == number)
            endOfLot_.ResumeLotNumber = 0;
        return;
    }
    // In bolle.dat the later records moved down: the lot keeps the number of its record.
    const int moved = ResumedLotNumber();
    // If record 3 is deleted while record 7 is to be resumed, that lot is now record 6. A result
    // of 0 or less is kept as having no number and is not passed to RememberLotRecord.
    endOfLot_.ResumeLotNumber = moved;
    if (moved > 0)
        RememberLotRecord(moved);
}

void TMain::Stampa2Click()
{
    TListaBolle& list = *Forms.ListaBolle;
    PrintLabels labels(list);
    const int n = ListedLotNumber(PickStoredLot(false));
    if (n <= 0)
        return;
    TNewBolla& form = *Forms.NewBolla;
    CopyGradeCorrection();
    LoadLot(n);
    form.SetCorrections(list.PartChecked(), list.ScartChecked());
    form.RecalcLot();
    // Lots in bolle.dat keep their producer's name in the record; there is no producer list to show it.
    if (settings_.LotsInMySQL)
        State().Lot.LotProducerName = form.ChosenProducerName();
    // A stored lot is printed without cost figures.
    figures_.CostTextTitle.clear();
    figures_.CostTextLire.clear();
    figures_.CostTextEuro.clear();
    figures_.ProductionText.clear();
    // The figures recomputed on the stored lot with the corrections the form's boxes were left with;
    // the texts the recomputation leaves alone, and the date and time, as the form shows them.
    LotReportFigures figures = form.ShownReportFigures();
    const LotFigures::Recalculated r = LotFigures::Recalc(State().Lot, form.RecalcOptions());
    figures.Figures = LotFigures::ShownAfter(r, figures.Figures);
    figures.UnitLabel = LotFigures::UnitLabel(r.UnitInGrams);
    PrintLotReport(n, QStringLiteral("LAVORAZIONE"), figures);
}

// --- producers ---

bool TMain::FindProducerName(const QString& code)
{
    // Gives only a yes or no and moves the table's current row. A closed or empty table also
    // answers false, so false does not prove a code free; SaveProducer checks again for itself.
    Dataset* producers = OpenOrNull(archives_.tableprod);
    if (!producers || !producers->First())
        return false;
    return producers->Locate(QStringLiteral("cod_prod"), code, Dataset::CaseInsensitive);
}

void TMain::LoadProducer(const QString& code)
{
    Dataset* producers = OpenOrNull(archives_.tableprod);
    if (!settings_.ProducersInMySQL || !producers || !producers->First())
        return;
    if (!producers->Locate(QStringLiteral("cod_prod"), code, Dataset::CaseInsensitive))
        return;
    Forms.NewProduttore->ShowProducer({producers->FieldByName(QStringLiteral("num_prod")).AsString(),
                                       producers->FieldByName(QStringLiteral("cod_prod")).AsString(),
                                       producers->FieldByName(QStringLiteral("nome_prod")).AsString()});
}

bool TMain::SaveProducer(const QString& code)
{
    Q_UNUSED(code);
    if (!settings_.ProducersInMySQL)
        return false;
    Dataset* producers = OpenTable(archives_.tableprod);
    if (!producers)
        return false;
    TNewProduttore& form = *Forms.NewProduttore;
    const QString own = form.OwnCode();
    const ProducerRecord producer = form.Producer();
    QString typed = producer.Code;
    // An edited producer whose code edit was emptied keeps its own code.
    if (!own.isEmpty() && typed.isEmpty())
        typed = own;
    const bool editsOwn = !own.isEmpty() && typed.compare(own, Qt::CaseInsensitive) == 0;
    if (!producers->First() && producers->Failed()) {
        producers->ShowError();
        return false;
    }
    const bool taken = producers->Locate(QStringLiteral("cod_prod"), typed, Dataset::CaseInsensitive);
    if (producers->Failed()) {
        producers->ShowError();
        return false;
    }
    // Another producer's row is never written over.
    if (taken && !editsOwn) {
        Messages().Information(kCodeTaken);
        return false;
    }
    if (taken ? !producers->Edit() : !producers->Append()) {
        producers->ShowError();
        return false;
    }
    producers->FieldByName(QStringLiteral("cod_prod")).SetAsString(typed);
    producers->FieldByName(QStringLiteral("nome_prod")).SetAsString(producer.Name);
    if (!producers->Post()) {
        producers->ShowError();
        return false;
    }
    return true;
}

void TMain::ClearProducerForm()
{
    Forms.NewProduttore->Clear();
}

void TMain::Modifica3Click()
{
    TListaProgrammi& picker = *Forms.ListaProgrammi;
    const QString caption = picker.windowTitle();
    const QString prompt = picker.Prompt();
    const QString count = picker.CountCaption();
    picker.setWindowTitle(QStringLiteral("Lista Produttori"));
    picker.SetPrompts(QStringLiteral("selezionare il Prod."), QStringLiteral("Numero Produttori"));
    auto restore = [&] {
        picker.setWindowTitle(caption);
        picker.SetPrompts(prompt, count);
    };
    if (!settings_.ProducersInMySQL) {
        Messages().Information(kNoProducers);
        restore();
        return;
    }
    FillProducerList();
    const bool picked = ShowModal(picker) == QDialog::Accepted;
    const int row = picker.CurrentRow();
    restore();
    const TProducerList& list = State().Producers;
    if (!picked || row < 0 || row >= list.ProducerCount || row + 1 >= list.ProducerCodes.size())
        return;
    const QString code = list.ProducerCodes[row + 1];
    TNewProduttore& form = *Forms.NewProduttore;
    form.setWindowTitle(QStringLiteral("Modifica produttore Cod: ") + code);
    LoadProducer(code);
    form.SetOwnCode(code);
    form.CodeExists = [this](const QString& c) { return FindProducerName(c); };
    if (ShowModal(form) == QDialog::Accepted)
        SaveProducer(form.Producer().Code);
    form.SetOwnCode(QString());
}

void TMain::Nuovo2Click()
{
    if (!settings_.ProducersInMySQL) {
        Messages().Information(kNoProducers);
        return;
    }
    FillProducerList();
    ClearProducerForm();
    TNewProduttore& form = *Forms.NewProduttore;
    const QString number = PadLeft(QString::number(State().Producers.ProducerCount + 1), 3);
    form.setWindowTitle(QStringLiteral("Nuovo Produttore N:") + number);
    form.ShowProducer({number, QString(), QString()});
    form.CodeExists = [this](const QString& c) { return FindProducerName(c); };
    if (ShowModal(form) == QDialog::Accepted)
        SaveProducer(form.Producer().Code);
}

void TMain::cancella3Click()
{
    if (!settings_.ProducersInMySQL) {
        Messages().Information(kNoProducers);
        return;
    }
    FillProducerList();
    TListaProgrammi& picker = *Forms.ListaProgrammi;
    if (ShowModal(picker) != QDialog::Accepted)
        return;
    const int row = picker.CurrentRow();
    const TProducerList& list = State().Producers;
    if (row < 0 || row >= list.ProducerCount || row + 1 >= list.ProducerCodes.size())
        return;
    const QString code = list.ProducerCodes[row + 1];
    // One box at most when the tables are closed.
    Dataset* lots = OpenTable(archives_.Tablebolle);
    Dataset* producers = lots ? OpenTable(archives_.tableprod) : nullptr;
    if (!producers)
        return;
    if (!lots->Refresh() || !lots->First()) {
        lots->ShowError();
        return;
    }
    if (lots->Locate(QStringLiteral("cod_prod"), code, Dataset::CaseInsensitive)) {
        Messages().Error(QStringLiteral("Il produttore è usato da alcune bolle; non è possibile cancellarlo!"));
        return;
    }
    if (lots->Failed()) {
        lots->ShowError();
        return;
    }
    if (!producers->First() && producers->Failed()) {
        producers->ShowError();
        return;
    }
    // Exactly the picked code: a code differing in letter case is the same producer.
    if (producers->Locate(QStringLiteral("cod_prod"), code, Dataset::CaseInsensitive) && !producers->Delete())
        producers->ShowError();
}

void TMain::Stampa4Click()
{
    if (!settings_.ProducersInMySQL)
        Messages().Information(kNoProducers);
}

void TMain::ResetCentralina1Click()
{
    if (!Messages().YesNo(QStringLiteral("Verificare che la macchina sia vuota, premere Yes per eseguire il Reset.")))
        return;
    AddLog(QStringLiteral("Reset da operatore\r\n"));
    UnitToSetUpAgain();
}
