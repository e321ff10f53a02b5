#pragma once
// The lot store: moves one lot between its archive (the table bolle, or bolle.dat), the current
// lot and the lot form. The sorting programs are reached through the callbacks of Programs.
#include "storage/SharedState.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class Dataset;
class LotArchiveFile;
class MySqlConnection;
class TNewBolla;

class LotStore {
public:
    struct Programs {
        // Loads program n into the current program; false when it is not found.
        std::function<bool(int)> LoadProgram;
        // Rebuilds the program list and the picker's entries.
        std::function<void()> FillProgramList;
        // Shows the program picker, relabelled for a lot whose program is missing; the picked row
        // (from 0), or -1 when it was cancelled.
        std::function<int()> PickProgram;
    };

    // inTable: the lots live in the table bolle, which lots is while it is open (nullptr while the
    // database is closed); otherwise in bolle.dat. state holds the current lot and the lists the
    // form picks from.
    LotStore(TNewBolla& form, TSharedState& state, bool inTable, Dataset* lots, Programs programs);

    // Lot numberText into the current lot and the form, and the twelve counter-preload payloads
    // into preload[1..12] (grade totals divided by weightMultiplier when that is above 1). A lot
    // the table does not hold is reported and the form shows the current lot as it was. False when
    // the lot's program is not loaded: missing and not replaced by a pick, or no program number.
    bool LoadLot(const QString& numberText, int weightMultiplier, std::array<QString, 13>& preload);

    // The form as lot n. False, after an error box, when nothing could be stored: a figure that is
    // not a number, a table that refuses the row, a file that cannot be written.
    bool SaveLot(int n);

    // The lowest lot number from 1 that the table does not hold; 100000 when 1 to 99999 are all
    // taken; 0, after an error box, when the table cannot be read (also in file mode).
    int NextFreeLotNumber();

    // The table bolle of the connection, not yet opened.
    static std::unique_ptr<Dataset> MakeTable(MySqlConnection& connection);
    // From the first row, the row of lot n by `num_bolla`; false when none has it.
    static bool LocateLot(Dataset& table, int n);
    // The current row's declared weight (`totpartita`) as a whole number, a half to the even one.
    static QString RowDeclaredWeight(Dataset& table);
    // The current row's program code (`cod_program`).
    static QString RowProgramCode(Dataset& table);
    // The current row's header into lot: code, producer code, note; the producer name emptied.
    static void ReadRowHeader(Dataset& table, TLotRecord& lot);
    // The counter-preload payload of a grade: "8C", the grade in two digits and its total (in the
    // unit's weight units, the grams divided by weightMultiplier when that is above 1) right-justified
    // in 8; blanks for no figure.
    static QString CounterPreload(int grade, const LotWeight& grams, int weightMultiplier);

private:
    // The table, or nullptr after the error box of a closed table.
    Dataset* Table() const;
    LotArchiveFile Archive() const;
    bool ReadFromTable(const QString& numberText);
    bool TakeProgram();
    // A weight as the form shows it from the archive: the file's field, or the table's number.
    QString ShownFigure(const LotWeight& grams) const;
    bool StoreInTable(int n, const std::array<QString, 16>& totalTexts, const QString& worked, const QString& bench,
                      const QString& sorting);

    TNewBolla& form_;
    TSharedState& state_;
    bool inTable_;
    Dataset* lots_;
    Programs programs_;
};
