// The lot menu (edit, new, delete, print a stored lot), the lot list's filters, the producer menu
// and the reset of the control unit.
#include "console/TMain.h"

#include "console/StateFiles.h"
#include "lots/LotListFill.h"
#include "lots/TListaBolle.h"
#include "lots/TNewBolla.h"
#include "lots/TNewProduttore.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/Messages.h"
#include "platform/ModalForm.h"
#include "platform/NumberText.h"
#include "programs/TListaProgrammi.h"
#include "setup/TCalibCorret.h"
#include "storage/EventLog.h"
#include "storage/LotFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimeEdit>

namespace {

Dataset* OpenOrNull(const std::unique_ptr<Dataset>& table)
{
    return table && table->Active() ? table.get() : nullptr;
}

const QString kNoProducers = QStringLiteral("database produttori non presente!");
const QString kCodeTaken = QStringLiteral("Codice produttore gia esistente, reinserire il codice!");

// The lot list's texts changed for one print and put back however it ends.
class PrintLabels {
public:
    explicit PrintLabels(TListaBolle& list)
        : list_(list), caption_(list.windowTitle()), prompt_(list.Label1->text()), count_(list.Label2->text())
    {
        list.setWindowTitle(QStringLiteral(" Stampa Bolla "));
        list.Label1->setText(QStringLiteral("selezionare la bolla"));
        list.Label2->setText(QStringLiteral("Numero Bolle"));
        for (QCheckBox* box : {list.Part, list.Scart}) {
            box->setChecked(false);
            box->show();
        }
    }
    ~PrintLabels()
    {
        list_.setWindowTitle(caption_);
        list_.Label1->setText(prompt_);
        list_.Label2->setText(count_);
        list_.Part->hide();
        list_.Scart->hide();
    }
    PrintLabels(const PrintLabels&) = delete;
    PrintLabels& operator=(const PrintLabels&) = delete;

private:
    TListaBolle& list_;
    QString caption_;
    QString prompt_;
    QString count_;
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
        list.ListaBox->setItems(lots.LotLines.mid(0, qMax(0, qMin(lots.LotCount, int(lots.LotLines.size())))));
        if (lots.LotNumbers.size() <= lots.LotCount)
            lots.LotNumbers.resize(lots.LotCount + 100);
        for (int r = 0; r < lots.LotCount; ++r)
            lots.LotNumbers[r + 1] = QString::number(r + 1);
        list.NumMax->setText(PadLeft(QString::number(list.ListaBox->count()), 4));
        return;
    }
    if (!OpenTable(archives_.Tablebolle))
        return;
    // The window's list fills in slices, the first one now and the others on the next turns.
    const bool whole = producerCode.isEmpty() && programCode.isEmpty() && !dateIni.isValid() && !dateFin.isValid();
    std::optional<LotListFilter> filter;
    if (!whole)
        filter = LotListFilter{producerCode, programCode, dateIni, dateFin};
    LotListFill::Of(*list.ListaBox)
        .Start([this] { return OpenOrNull(archives_.Tablebolle); }, State().Programs, State().Lots, *list.NumMax,
               filter);
}

void TMain::LotListFiltersChanged()
{
    TListaBolle& list = *Forms.ListaBolle;
    QString producer;
    const int p = list.Prodlist->currentIndex();
    const TProducerList& producers = State().Producers;
    if (p >= 0 && p < producers.ProducerCount && p + 1 < producers.ProducerCodes.size())
        producer = producers.ProducerCodes[p + 1];
    QString program;
    const int g = list.ProgList->currentIndex();
    const TProgramList& programs = State().Programs;
    if (g >= 0 && g < programs.ProgramCount && g + 1 < programs.ProgramNumbers.size())
        program = QString::number(programs.ProgramNumbers[g + 1]);
    // The pickers hold days: the interval runs from the start of the first day to the end of the last.
    const QDateTime ini(list.Date_ini->date(), QTime(0, 0));
    const QDateTime fin(list.Date_fin->date().addDays(1), QTime(0, 0));
    FillLotListFiltered(producer, program, ini, fin);
}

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
    list.Date_ini->setDate(QDate(today.year(), 1, 1));
    list.Date_fin->setDate(today);
    FillProducerList();
    FillProgramList();
    // The program filter's rows are those of the program list, whichever store it came from.
    const TProgramList& programs = State().Programs;
    list.ProgList->clear();
    for (int k = 1; k <= programs.ProgramCount && k < programs.ProgramNames.size(); ++k)
        list.ProgList->addItem(programs.ProgramNames[k]);
    FillLotListFiltered(QString(), QString(), QDateTime(), QDateTime());
    list.FilterChanged = [this] { LotListFiltersChanged(); };
    list.WholeList = [this] { FillLotListFiltered(QString(), QString(), QDateTime(), QDateTime()); };
    // A fill selects no producer and no program: the list starts unfiltered.
    for (QComboBox* filter : {list.Prodlist, list.ProgList}) {
        filter->setCurrentIndex(-1);
        filter->setEditText(clearFilters ? QString() : QStringLiteral("tutti"));
    }
    list.ListaBox->setCurrentRow(-1);
    if (ShowModal(list) != QDialog::Accepted)
        return -1;
    return list.ListaBox->currentRow();
}

void TMain::CopyGradeCorrection()
{
    TNewBolla& form = *Forms.NewBolla;
    for (int k = 1; k <= 15; ++k)
        form.GradeCorrection[size_t(k)] = Forms.CalibCorret && Forms.CalibCorret->Calck[size_t(k)] &&
                                          Forms.CalibCorret->Calck[size_t(k)]->isChecked();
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
    const QDateTime now = QDateTime::currentDateTime();
    form.DataBolla->setDate(now.date());
    form.TimeBolla->setTime(now.time());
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
    form.Corr->setChecked(false);
    form.Pes->setChecked(false);
    if (ShowModal(form) == QDialog::Accepted)
        SaveLot(n);
}

void TMain::Cancella2Click()
{
    const int row = PickStoredLot(false);
    const int n = ListedLotNumber(row);
    if (n <= 0)
        return;
    const QString line = Forms.ListaBolle->ListaBox->text(row);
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
    form.Corr->setChecked(list.Part->isChecked());
    form.Pes->setChecked(list.Scart->isChecked());
    form.RecalcLot();
    // Lots in bolle.dat keep their producer's name in the record; there is no producer list to show it.
    if (settings_.LotsInMySQL)
        State().Lot.LotProducerName = form.Produttori->currentText();
    // A stored lot is printed without cost figures.
    figures_.CostTextTitle.clear();
    figures_.CostTextLire.clear();
    figures_.CostTextEuro.clear();
    figures_.ProductionText.clear();
    PrintLotReport(n, QStringLiteral("LAVORAZIONE"));
}

// --- producers ---

bool TMain::FindProducerName(const QString& code)
{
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
    TNewProduttore& form = *Forms.NewProduttore;
    form.nome_prod->setText(producers->FieldByName(QStringLiteral("nome_prod")).AsString());
    form.Cod_Prod->setText(producers->FieldByName(QStringLiteral("cod_prod")).AsString());
    form.num_prod->setText(producers->FieldByName(QStringLiteral("num_prod")).AsString());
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
    const QString own = form.OwnCode;
    QString typed = form.Cod_Prod->text();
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
    producers->FieldByName(QStringLiteral("nome_prod")).SetAsString(form.nome_prod->text());
    if (!producers->Post()) {
        producers->ShowError();
        return false;
    }
    return true;
}

void TMain::ClearProducerForm()
{
    TNewProduttore& form = *Forms.NewProduttore;
    form.nome_prod->clear();
    form.num_prod->clear();
    form.Cod_Prod->clear();
    form.OwnCode.clear();
}

void TMain::Modifica3Click()
{
    TListaProgrammi& picker = *Forms.ListaProgrammi;
    const QString caption = picker.windowTitle();
    const QString prompt = picker.Label1->text();
    const QString count = picker.Label2->text();
    picker.setWindowTitle(QStringLiteral("Lista Produttori"));
    picker.Label1->setText(QStringLiteral("selezionare il Prod."));
    picker.Label2->setText(QStringLiteral("Numero Produttori"));
    auto restore = [&] {
        picker.setWindowTitle(caption);
        picker.Label1->setText(prompt);
        picker.Label2->setText(count);
    };
    if (!settings_.ProducersInMySQL) {
        Messages().Information(kNoProducers);
        restore();
        return;
    }
    FillProducerList();
    const bool picked = ShowModal(picker) == QDialog::Accepted;
    const int row = picker.ListaBox->currentRow();
    restore();
    const TProducerList& list = State().Producers;
    if (!picked || row < 0 || row >= list.ProducerCount || row + 1 >= list.ProducerCodes.size())
        return;
    const QString code = list.ProducerCodes[row + 1];
    TNewProduttore& form = *Forms.NewProduttore;
    form.setWindowTitle(QStringLiteral("Modifica produttore Cod: ") + code);
    LoadProducer(code);
    form.OwnCode = code;
    form.CodeExists = [this](const QString& c) { return FindProducerName(c); };
    if (ShowModal(form) == QDialog::Accepted)
        SaveProducer(form.Cod_Prod->text());
    form.OwnCode.clear();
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
    form.num_prod->setText(number);
    form.CodeExists = [this](const QString& c) { return FindProducerName(c); };
    if (ShowModal(form) == QDialog::Accepted)
        SaveProducer(form.Cod_Prod->text());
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
    const int row = picker.ListaBox->currentRow();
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
