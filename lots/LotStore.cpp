/*
 * Moves a lot between the shared current-lot record and one of two archives, the MySQL table or
 * bolle.dat; the choice is fixed when the store is built. Loading first fills the record, then
 * settles the sorting program through the callbacks, and last derives the counter payloads, each
 * step reading what the one before left in the record. Saving to the table checks the figures and
 * the date before it touches a row, then edits or appends one. The table paths share one dataset
 * and move its cursor, so the row helpers read whichever row was located last. Failures are mostly
 * told in message boxes here, and callers get an empty value, false or 0.
 */
#include "lots/LotStore.h"

#include "lots/LotDateTime.h"
#include "platform/Dataset.h"
#include "platform/Messages.h"
#include "platform/MySqlConnection.h"
#include "platform/NumberText.h"
#include "storage/ArchiveTables.h"
#include "storage/LotFile.h"
#include "storage/NumberHelpers.h"
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <QDateTime>
#include <cmath>
#include <optional>

namespace {

// NextFreeLotNumber stops counting one past this number, so a full range comes back as 100000.
constexpr int kLastLotNumber = 99999;
// Lot numbers read by one statement.
constexpr int kNumberSliceRows = 20000;

// With the default rounding mode 2.5 gives 2 and 3.5 gives 4. Loaded weights and the declared
// weight both pass through here, so they round alike.
qint64 Rounded(double value)
{
    return qint64(std::nearbyint(value));  // a half to the even neighbour
}

QString WholeText(double value)
{
    return QString::number(Rounded(value));
}

// A figure a record does not hold, told as the table's conversion tells a text that is none.
void NoWholeFigure()
{
    // The empty argument leaves '' in the message, the same wording TableWeight gives for an empty
    // text.
    Messages().Error(QStringLiteral("'%1' non è un numero intero valido").arg(QString()));
}

}  // namespace

LotStore::LotStore(TSharedState& state, bool inTable, Dataset* lots, Programs programs)
    : state_(state), inTable_(inTable), lots_(lots), programs_(std::move(programs))
{
}

// The message quotes the text as typed. The box has already been shown when the result is empty,
// so a caller only has to stop.
std::optional<qint64> LotStore::TableWeight(const QString& text)
{
    // Weights are read in 64 bits.
    const auto grams = GramsField(text);
    if (!grams)
        Messages().Error(QStringLiteral("'%1' non è un numero intero valido").arg(text));
    return grams;
}

// A text of spaces alone counts as blank and becomes 0 without a message. Any other text goes to
// the conversion untrimmed, and the conversion's own error text is what the box shows.
std::optional<qint64> LotStore::TableDeclaredWeight(const QString& text)
{
    // The declared weight as the integer conversion reads it; a blank one is 0.
    const QString declared = text.trimmed().isEmpty() ? QStringLiteral("0") : text;
    QString error;
    const auto value = IntegerValue(declared, &error);
    if (!value)
        Messages().Error(error);
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

// Built afresh for each call, so a change of data directory or record length in the shared state
// takes effect at the next load or save.
LotArchiveFile LotStore::Archive() const
{
    return LotArchiveFile(state_.DataDir, state_.LongLotRecords);
}

// The dataset is borrowed, not owned. Code that dereferences lots_ must come through here first,
// because it is null while the database is closed.
Dataset* LotStore::Table() const
{
    if (!lots_)
        Messages().Error(QStringLiteral("Archivio non disponibile: il database MySQL non è collegato."));
    return lots_;
}

// Uses lots_ unchecked, so LoadLot calls Table() beforehand. The record is written only after the
// row is found; on false it still holds the previous lot.
bool LotStore::ReadFromTable(const QString& numberText) const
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
    // The row gives only the producer's code. Without this the name of the lot loaded before would
    // stand beside the new code.
    lot.LotProducerName.clear();
    lot.LotNote = field("note").AsString();
    // Every grade gets a figure here, rounded to whole grams; StoreInTable refuses a lot in which
    // one of the fifteen is absent.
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

// Tries the lot's own program first and falls back to the picker only when it cannot be loaded and
// the list is not empty. A program code that is no number returns the defaults: no program, not
// loaded, row -1.
LotStore::LoadedLot LotStore::TakeProgram() const
{
    TLotRecord& lot = state_.Lot;
    const TProgramList& list = state_.Programs;
    LoadedLot taken;
    const auto code = WholeNumber(lot.LotProgramCode);
    if (!code)
        return taken;
    int p = *code;
    bool loaded = programs_.LoadProgram(p);
    if (loaded) {
        // The list arrays count from 1 and the rows from 0: a program found at index 3 is row 2.
        // The size test guards against a count larger than the array.
        for (int i = 1; i <= list.ProgramCount && i < list.ProgramNumbers.size(); ++i) {
            if (list.ProgramNumbers[i] == p) {
                taken.ProgramRow = i - 1;
                break;
            }
        }
    } else if (list.ProgramCount < 1) {
        Messages().Information(QStringLiteral("Archivio Programmi Vuoto, Rilavorazione impossibile."));
    } else {
        // A program that lies beyond the list's length must be replaced by a pick.
        const int missing = p;
        // Each round rebuilds the list, so the count tested below is current, and an emptied list
        // ends the loop. With 10 programs listed, cancelling the pick for missing program 12 shows
        // the picker again, while cancelling for missing program 7 leaves the loop with 7 reported
        // as not loaded.
        for (;;) {
            programs_.FillProgramList();
            if (list.ProgramCount < 1)
                break;
            const int row = programs_.PickProgram();
            if (row >= 0 && row + 1 < list.ProgramNumbers.size()) {
                const int q = list.ProgramNumbers[row + 1];
                programs_.LoadProgram(q);
                // The current lot takes over the picked program, so a later save of it stores the
                // replacement; program 7 is written as 07.
                lot.LotProgramCode = PadZeros(QString::number(q), 2);
                p = q;
                loaded = true;
                break;
            }
            if (missing <= list.ProgramCount)
                break;
        }
    }
    taken.Program = p;
    taken.ProgramLoaded = loaded;
    return taken;
}

// Only a closed table ends the load early. When the lot is not found, the message is shown and the
// remaining steps still run on what the current lot holds, so a returned value does not prove that
// the lot was read.
std::optional<LotStore::LoadedLot> LotStore::LoadLot(const QString& numberText, int weightMultiplier,
                                                     std::array<QString, 13>& preload) const
{
    TLotRecord& lot = state_.Lot;
    if (inTable_) {
        if (!Table())
            return std::nullopt;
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

    // Must follow the read, since it takes the program code from the record just filled.
    const LoadedLot taken = TakeProgram();
    // Payloads exist for grades 1 to 12 only, although a lot carries fifteen totals; preload[0] is
    // left untouched.
    for (int k = 1; k <= 12; ++k)
        preload[size_t(k)] = CounterPreload(k, lot.GradeTotals[size_t(k)], weightMultiplier);
    // Brings both archives to one form: 05-03-2020 becomes 05/03/2020, and a time such as "
    // 9:15:00" becomes "09:15:00". An empty time fails the test and is left alone.
    lot.LotDate.replace(QLatin1Char('-'), QLatin1Char('/'));
    if (lot.LotTime.startsWith(QLatin1Char(' ')))
        lot.LotTime[0] = QLatin1Char('0');
    return taken;
}

// The grade names and reject texts passed in serve the table only; the file record takes its names
// from the current program in the shared state.
bool LotStore::SaveLot(int n, const TLotRecord& lot, const std::array<QString, 16>& gradeNames,
                       const std::array<QString, 2>* rejectTexts) const
{
    if (inTable_)
        return StoreInTable(n, lot, gradeNames, rejectTexts);
    QString error;
    if (Archive().WriteLotRecord(n, lot, state_.Program.GradeNames, &error))
        return true;
    if (!error.isEmpty())
        Messages().Error(error);
    return false;
}

// Runs in stages: check the figures and the date, find the row, fill it, post it. An early return
// in the first two stages leaves the stored row unchanged.
bool LotStore::StoreInTable(int n, const TLotRecord& lot, const std::array<QString, 16>& gradeNames,
                            const std::array<QString, 2>* rejectTexts) const
{
    // Every number is checked before the row is touched, so that no row is stored half-filled.
    const auto declared = TableDeclaredWeight(lot.LotDeclaredWeight);
    if (!declared)
        return false;
    for (int k = 1; k <= 15; ++k) {
        if (!lot.GradeTotals[size_t(k)]) {
            NoWholeFigure();
            return false;
        }
    }
    if (!lot.LotWorked) {
        NoWholeFigure();
        return false;
    }
    // A reject figure goes as its text: the form's as typed, or the record's grams.
    const auto rejectText = [](const LotWeight& grams) { return grams ? QString::number(*grams) : QString(); };
    // Unlike a grade total, a missing reject figure is no error: it goes to the table as an empty
    // text. In rejectTexts, entry 0 is the bench figure and entry 1 the sorting figure.
    const QString bench = rejectTexts ? (*rejectTexts)[0] : rejectText(lot.LotBenchRejects);
    const QString sorting = rejectTexts ? (*rejectTexts)[1] : rejectText(lot.LotSortingRejects);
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
    // A failed read also makes Locate return false. Without this test it would pass for a missing
    // lot, and a second row with the same number could be appended.
    if (t.Failed()) {
        t.ShowError();
        return false;
    }
    if (found && !t.CanModify()) {
        Messages().Error(QStringLiteral("Archivio bolle in sola lettura: la bolla %1 non è stata archiviata.").arg(n));
        return false;
    }
    // The number is set only on a new row, since a found row already carries it.
    bool ok = found ? t.Edit() : (t.Append() && t.FieldByName(QStringLiteral("num_bolla")).SetAsInteger(n));
    // After the first failure the remaining calls do nothing, so the post is skipped as well.
    auto set = [&t, &ok](const QString& name, const QVariant& value) {
        if (ok)
            ok = t.FieldByName(name).SetValue(value);
    };
    set(QStringLiteral("cod_program"), lot.LotProgramCode);
    set(QStringLiteral("codice_bolla"), lot.LotCode);
    set(QStringLiteral("data_bolla"), *when);
    set(QStringLiteral("totpartita"), *declared);
    set(QStringLiteral("cod_prod"), lot.LotProducerCode);
    set(QStringLiteral("note"), lot.LotNote);
    for (int k = 1; k <= 15; ++k) {
        set(QStringLiteral("nomcal%1").arg(k), gradeNames[size_t(k)]);
        set(QStringLiteral("totcal%1").arg(k), *lot.GradeTotals[size_t(k)]);
    }
    set(QStringLiteral("totale"), *lot.LotWorked);
    set(QStringLiteral("totcalscarto"), bench);
    set(QStringLiteral("totcalselez1"), sorting);
    set(QStringLiteral("totcalselez2"), QStringLiteral("0"));
    if (ok)
        ok = t.Post();
    // Cancel gives up the pending edit or append, so a half-filled row is not left behind in the
    // dataset for the next operation.
    if (!ok) {
        t.ShowError();
        t.Cancel();
    }
    return ok;
}

// The division drops the remainder: grade 3 with 12345 grams and multiplier 10 gives "8C03"
// followed by "    1234". A multiplier of 1 or less, zero included, leaves the grams undivided.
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

// False covers both a missing lot and a table that could not be read; Failed() on the dataset
// tells them apart.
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

// Leaves program code, date and weights of the record as they were, so it is no substitute for a
// full load.
void LotStore::ReadRowHeader(Dataset& t, TLotRecord& lot)
{
    lot.LotCode = t.FieldByName(QStringLiteral("codice_bolla")).AsString();
    lot.LotProducerCode = t.FieldByName(QStringLiteral("cod_prod")).AsString();
    lot.LotProducerName.clear();
    lot.LotNote = t.FieldByName(QStringLiteral("note")).AsString();
}

// Relies on the numbers arriving in ascending order. With 1, 2, 3 and 5 stored, next climbs to 4,
// then 5 does not match and marks the gap, so 4 is returned.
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
                                                  // A number below next is a repeat or lies under 1,
                                                  // and neither opens a gap. Once a gap is found, the
                                                  // rest of the slice is passed over.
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
        // A slice that is not full was the last one. When the rows end exactly on a full slice,
        // one more read comes back empty and ends the loop.
        if (gap || next > kLastLotNumber || rows < kNumberSliceRows)
            break;
        after = last;
    }
    return next;
}
