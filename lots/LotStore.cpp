#include "lots/LotStore.h"

#include "lots/LotDateTime.h"
#include "lots/LotFigures.h"
#include "lots/TNewBolla.h"
#include "platform/Dataset.h"
#include "platform/Messages.h"
#include "platform/MySqlConnection.h"
#include "platform/NumberText.h"
#include "storage/ArchiveTables.h"
#include "storage/LotFile.h"
#include "storage/NumberHelpers.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <cmath>
#include <optional>

namespace {

constexpr int kLastLotNumber = 99999;
// Lot numbers read by one statement.
constexpr int kNumberSliceRows = 20000;

qint64 Rounded(double value)
{
    return qint64(std::nearbyint(value));  // a half to the even neighbour
}

QString WholeText(double value)
{
    return QString::number(Rounded(value));
}

// "dd/mm/yy" or "dd/mm/yyyy"; a two-digit year in the current century.
QDate DayMonthYear(const QString& text)
{
    const auto dmy = LotDateTime::ThreeNumbers(text, QLatin1Char('/'));
    if (!dmy)
        return {};
    const int century = text.section(QLatin1Char('/'), 2).trimmed().size() <= 2
                            ? QDate::currentDate().year() / 100 * 100
                            : 0;
    return QDate((*dmy)[2] + century, (*dmy)[1], (*dmy)[0]);
}

// A whole number of the form, as the table takes it; nothing after the conversion's error box.
// Weights are read in 64 bits, the declared weight as the integer conversion reads it.
std::optional<qint64> Whole(const QString& text, bool weight = true)
{
    QString error;
    if (!weight) {
        const auto value = IntegerValue(text, &error);
        if (!value)
            Messages().Error(error);
        return value ? std::optional<qint64>(*value) : std::nullopt;
    }
    const auto grams = GramsField(text);
    if (!grams)
        Messages().Error(QStringLiteral("'%1' non è un numero intero valido").arg(text));
    return grams;
}

// Grams from a total text: a text holding '.' is a kilogram display text, converted exactly;
// in kilogram mode every text is. Nothing after the conversion's error box.
std::optional<QString> GramsFromDisplay(const QString& text, bool inGrams)
{
    if (inGrams && !text.contains(QLatin1Char('.')))
        return text;
    const auto grams = LotFigures::KilogramsToGrams(text);
    if (!grams) {
        Messages().Error(QStringLiteral("'%1' non è un numero valido").arg(text));
        return std::nullopt;
    }
    return QString::number(*grams);
}

}  // namespace

LotStore::LotStore(TNewBolla& form, TSharedState& state, bool inTable, Dataset* lots, Programs programs)
    : form_(form), state_(state), inTable_(inTable), lots_(lots), programs_(std::move(programs))
{
}

LotArchiveFile LotStore::Archive() const
{
    return LotArchiveFile(state_.DataDir, state_.LongLotRecords);
}

Dataset* LotStore::Table() const
{
    if (!lots_)
        Messages().Error(QStringLiteral("Archivio non disponibile: il database MySQL non è collegato."));
    return lots_;
}

bool LotStore::ReadFromTable(const QString& numberText)
{
    Dataset& t = *lots_;
    t.First();
    if (!t.Locate(QStringLiteral("num_bolla"), numberText))
        return false;
    TLotRecord& lot = state_.Lot;
    auto field = [&t](const char* name) { return t.FieldByName(QString::fromLatin1(name)); };
    const QDateTime when = field("data_bolla").AsDateTime();
    lot.LotProgramCode = field("cod_program").AsString();
    lot.LotDate = when.date().toString(QStringLiteral("dd/MM/yyyy"));
    lot.LotTime = when.time().toString(QStringLiteral("hh:mm:ss"));
    lot.LotDeclaredWeight = WholeText(field("totpartita").AsFloat());
    lot.LotCode = field("codice_bolla").AsString();
    lot.LotProducerCode = field("cod_prod").AsString();
    lot.LotProducerName.clear();
    lot.LotNote = field("note").AsString();
    for (int k = 1; k <= 15; ++k)
        lot.GradeTotals[size_t(k)] = Rounded(t.FieldByName(QStringLiteral("totcal%1").arg(k)).AsFloat());
    // A reject figure the row does not hold (null) is no figure.
    auto figure = [&field](const char* name) -> LotWeight {
        const DatasetField f = field(name);
        return f.IsNull() ? LotWeight() : LotWeight(Rounded(f.AsFloat()));
    };
    lot.LotBenchRejects = figure("totcalscarto");
    lot.LotSortingRejects = figure("totcalselez1");
    return true;
}

bool LotStore::TakeProgram()
{
    TLotRecord& lot = state_.Lot;
    const TProgramList& list = state_.Programs;
    form_.NProgramma->setText(lot.LotProgramCode);
    const auto code = WholeNumber(lot.LotProgramCode);
    if (!code)
        return false;
    int p = *code;
    bool loaded = programs_.LoadProgram(p);
    if (loaded) {
        for (int i = 1; i <= list.ProgramCount && i < list.ProgramNumbers.size(); ++i) {
            if (list.ProgramNumbers[i] == p) {
                if (i - 1 < form_.Programma->count())
                    form_.Programma->setCurrentIndex(i - 1);
                break;
            }
        }
    } else if (list.ProgramCount < 1) {
        Messages().Information(QStringLiteral("Archivio Programmi Vuoto, Rilavorazione impossibile."));
    } else {
        // A program that lies beyond the list's length must be replaced by a pick.
        const int missing = p;
        for (;;) {
            programs_.FillProgramList();
            if (list.ProgramCount < 1)
                break;
            const int row = programs_.PickProgram();
            if (row >= 0 && row + 1 < list.ProgramNumbers.size()) {
                const int q = list.ProgramNumbers[row + 1];
                programs_.LoadProgram(q);
                lot.LotProgramCode = PadZeros(QString::number(q), 2);
                form_.NProgramma->setText(lot.LotProgramCode);
                p = q;
                loaded = true;
                break;
            }
            if (missing <= list.ProgramCount)
                break;
        }
    }
    form_.ShowProgramInLotForm(p);
    return loaded;
}

bool LotStore::LoadLot(const QString& numberText, int weightMultiplier, std::array<QString, 13>& preload)
{
    TLotRecord& lot = state_.Lot;
    if (inTable_) {
        if (!Table())
            return false;
        if (!ReadFromTable(numberText)) {
            // A table that does not answer is told as such, not as a lot it lacks.
            if (lots_->Failed())
                lots_->ShowError();
            else
                Messages().Information(QStringLiteral("bolla not located") + numberText);
        }
    } else {
        QString error;
        if (!Archive().ReadLotRecord(WholeNumber(numberText).value_or(0), lot, &error) && !error.isEmpty())
            Messages().Error(error);
    }

    const bool programLoaded = TakeProgram();

    bool producerFound = false;
    const QStringList& codes = state_.Producers.ProducerCodes;
    for (int i = 1; i <= form_.Produttori->count(); ++i) {
        if (i < codes.size() && codes[i] == lot.LotProducerCode) {
            form_.Produttori->setCurrentIndex(i - 1);
            form_.NomeProd->setText(form_.Produttori->currentText());
            producerFound = true;
        }
    }
    // Without a producer list (lots in bolle.dat) the form shows the name the record keeps, so
    // that storing the lot again does not give it the name of the lot shown before.
    if (!producerFound && !inTable_)
        form_.NomeProd->setText(lot.LotProducerName);

    for (int k = 1; k <= 12; ++k) {
        form_.TotC[size_t(k)]->setText(ShownFigure(lot.GradeTotals[size_t(k)]));
        preload[size_t(k)] = CounterPreload(k, lot.GradeTotals[size_t(k)], weightMultiplier);
    }
    form_.Pesato->setText(ShownFigure(lot.LotBenchRejects));
    form_.NonPesato->setText(ShownFigure(lot.LotSortingRejects));
    form_.Numero->setText(lot.LotCode);

    lot.LotDate.replace(QLatin1Char('-'), QLatin1Char('/'));
    const QDate date = DayMonthYear(lot.LotDate);
    if (date.isValid())
        form_.DataBolla->setDate(date);
    if (lot.LotTime.startsWith(QLatin1Char(' ')))
        lot.LotTime[0] = QLatin1Char('0');
    const QTime time = LotDateTime::TimeOfDay(lot.LotTime);
    if (time.isValid())
        form_.TimeBolla->setTime(time);

    form_.SetNoteText(lot.LotNote);
    form_.CodProd->setText(lot.LotProducerCode);
    form_.TotalePart->setText(lot.LotDeclaredWeight);
    return programLoaded;
}

bool LotStore::SaveLot(int n)
{
    TLotRecord& lot = state_.Lot;
    const bool inGrams = state_.Machine.TotalsInGrams == 1;
    lot.LotProgramCode = form_.NProgramma->text();

    std::array<QString, 16> totals;
    for (int k = 1; k <= 15; ++k) {
        const auto grams = GramsFromDisplay(form_.TotC[size_t(k)]->text(), inGrams);
        if (!grams)
            return false;
        totals[size_t(k)] = *grams;
        lot.GradeTotals[size_t(k)] = GramsField(*grams);
    }
    const auto worked = GramsFromDisplay(form_.Lavorato->text(), inGrams);
    const auto bench = worked ? GramsFromDisplay(form_.Pesato->text(), inGrams) : std::nullopt;
    const auto sorting = bench ? GramsFromDisplay(form_.NonPesato->text(), inGrams) : std::nullopt;
    if (!sorting)
        return false;
    lot.LotBenchRejects = GramsField(*bench);
    lot.LotSortingRejects = GramsField(*sorting);

    lot.LotCode = form_.Numero->text();
    lot.LotDate = form_.DataBolla->date().toString(QStringLiteral("dd-MM-yy"));
    lot.LotTime = form_.TimeBolla->time().toString(QStringLiteral("hh:mm"));
    lot.LotNote = form_.NoteText().remove(QStringLiteral("\r\n"));
    lot.LotProducerCode = form_.CodProd->text();
    lot.LotProducerName = form_.NomeProd->text();
    lot.LotDeclaredWeight = form_.TotalePart->text();

    if (inTable_)
        return StoreInTable(n, totals, *worked, *bench, *sorting);
    QString error;
    if (Archive().WriteLotRecord(n, lot, state_.Program.GradeNames, &error))
        return true;
    if (!error.isEmpty())
        Messages().Error(error);
    return false;
}

bool LotStore::StoreInTable(int n, const std::array<QString, 16>& totalTexts, const QString& worked,
                            const QString& bench, const QString& sorting)
{
    const TLotRecord& lot = state_.Lot;
    // Every number is checked before the row is touched, so that no row is stored half-filled.
    const QString declaredText = lot.LotDeclaredWeight.trimmed().isEmpty() ? QStringLiteral("0")
                                                                           : lot.LotDeclaredWeight;
    const auto declared = Whole(declaredText, false);
    if (!declared)
        return false;
    std::array<qint64, 16> totals{};
    for (int k = 1; k <= 15; ++k) {
        const auto v = Whole(totalTexts[size_t(k)]);
        if (!v)
            return false;
        totals[size_t(k)] = *v;
    }
    const auto workedGrams = Whole(worked);
    if (!workedGrams)
        return false;
    QString error;
    const auto when = LotDateTime::Read(lot.LotDate, lot.LotTime, &error);
    if (!when) {
        Messages().Error(error);
        return false;
    }

    Dataset* table = Table();
    if (!table)
        return false;
    Dataset& t = *table;
    t.First();
    const bool found = t.Locate(QStringLiteral("num_bolla"), n);
    if (t.Failed()) {
        t.ShowError();
        return false;
    }
    if (found && !t.CanModify()) {
        Messages().Error(QStringLiteral("Archivio bolle in sola lettura: la bolla %1 non è stata archiviata.").arg(n));
        return false;
    }
    bool ok = found ? t.Edit() : (t.Append() && t.FieldByName(QStringLiteral("num_bolla")).SetAsInteger(n));
    auto set = [&t, &ok](const QString& name, const QVariant& value) {
        if (ok)
            ok = t.FieldByName(name).SetValue(value);
    };
    set(QStringLiteral("cod_program"), lot.LotProgramCode);
    set(QStringLiteral("codice_bolla"), form_.Numero->text());
    set(QStringLiteral("data_bolla"), *when);
    set(QStringLiteral("totpartita"), *declared);
    set(QStringLiteral("cod_prod"), lot.LotProducerCode);
    set(QStringLiteral("note"), lot.LotNote);
    for (int k = 1; k <= 15; ++k) {
        set(QStringLiteral("nomcal%1").arg(k), form_.NomeCal[size_t(k)]->text());
        set(QStringLiteral("totcal%1").arg(k), totals[size_t(k)]);
    }
    set(QStringLiteral("totale"), *workedGrams);
    set(QStringLiteral("totcalscarto"), bench);
    set(QStringLiteral("totcalselez1"), sorting);
    set(QStringLiteral("totcalselez2"), QStringLiteral("0"));
    if (ok)
        ok = t.Post();
    if (!ok) {
        t.ShowError();
        t.Cancel();
    }
    return ok;
}

QString LotStore::ShownFigure(const LotWeight& grams) const
{
    if (inTable_)
        return grams ? QString::number(*grams) : QString();
    return LotRecordLayout::WeightFieldText(grams);
}

QString LotStore::CounterPreload(int grade, const LotWeight& grams, int weightMultiplier)
{
    QString counter;
    if (grams)
        counter = QString::number(weightMultiplier > 1 ? *grams / weightMultiplier : *grams);
    return QStringLiteral("8C") + PadZeros(QString::number(grade), 2) + PadLeft(counter, 8);
}

std::unique_ptr<Dataset> LotStore::MakeTable(MySqlConnection& connection)
{
    // The table is reached a row at a time: the cursor never holds the whole archive.
    auto table = std::make_unique<Dataset>(connection, QString::fromLatin1(LotTableName), LotTableColumns());
    table->SetRowsOnDemand(true);
    return table;
}

bool LotStore::LocateLot(Dataset& t, int n)
{
    return t.First() && t.Locate(QStringLiteral("num_bolla"), n);
}

QString LotStore::RowDeclaredWeight(Dataset& t)
{
    return WholeText(t.FieldByName(QStringLiteral("totpartita")).AsFloat());
}

QString LotStore::RowProgramCode(Dataset& t)
{
    return t.FieldByName(QStringLiteral("cod_program")).AsString();
}

void LotStore::ReadRowHeader(Dataset& t, TLotRecord& lot)
{
    lot.LotCode = t.FieldByName(QStringLiteral("codice_bolla")).AsString();
    lot.LotProducerCode = t.FieldByName(QStringLiteral("cod_prod")).AsString();
    lot.LotProducerName.clear();
    lot.LotNote = t.FieldByName(QStringLiteral("note")).AsString();
}

int LotStore::NextFreeLotNumber()
{
    Dataset* table = Table();
    if (!table)
        return 0;
    Dataset& t = *table;
    // The lot numbers only, in their order, a slice at a time: the first one missing from 1 on.
    int next = 1;
    bool gap = false;
    std::optional<qint64> after;
    for (;;) {
        int rows = 0;
        qint64 last = 0;
        const bool read = t.ReadKeyRangeTexts({QStringLiteral("num_bolla")}, after, kNumberSliceRows,
                                              [&](const QStringView* values) {
                                                  ++rows;
                                                  last = values[0].toLongLong();
                                                  if (gap || last < next)
                                                      return;
                                                  if (last == next && next <= kLastLotNumber)
                                                      ++next;
                                                  else
                                                      gap = true;
                                              });
        if (!read) {
            t.ShowError();
            return 0;
        }
        if (gap || next > kLastLotNumber || rows < kNumberSliceRows)
            break;
        after = last;
    }
    return next;
}
