#pragma once
// The lot store: moves one lot between its archive (the table bolle, or bolle.dat) and the current
// lot. The sorting programs are reached through the callbacks of Programs.
#include "storage/SharedState.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Dataset;
class LotArchiveFile;
class MySqlConnection;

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

    // What LoadLot found of the lot's program.
    struct LoadedLot {
        // False when the lot's program is not loaded: missing and not replaced by a pick, or no
        // program number.
        bool ProgramLoaded = false;
        // The program to show with the lot; none when the lot's program code is no number.
        std::optional<int> Program;
        // The program's row in the program list, from 0; -1 when it was not found there.
        int ProgramRow = -1;
    };

    // inTable: the lots live in the table bolle, which lots is while it is open (nullptr while the
    // database is closed); otherwise in bolle.dat. state holds the current lot and the lists the
    // store picks from.
    LotStore(TSharedState& state, bool inTable, Dataset* lots, Programs programs);

    // Lot numberText into the current lot, its date and time with '/' and a leading zero, and the
    // twelve counter-preload payloads into preload[1..12] (grade totals divided by weightMultiplier
    // when that is above 1). A lot the table does not hold is reported and the current lot stays as
    // it was. Nothing, after the error box, while the table is closed.
    std::optional<LoadedLot> LoadLot(const QString& numberText, int weightMultiplier,
                                     std::array<QString, 13>& preload) const;

    // lot as lot n; the table keeps gradeNames with it. rejectTexts: the bench- and sorting-reject
    // texts the table takes in place of the lot's figures, as the lot form's edits give them. False,
    // after an error box, when nothing could be stored: a figure the table cannot take, a table that
    // refuses the row, a file that cannot be written.
    bool SaveLot(int n, const TLotRecord& lot, const std::array<QString, 16>& gradeNames,
                 const std::array<QString, 2>* rejectTexts = nullptr) const;
    bool InTable() const { return inTable_; }

    // A weight text as the table takes it, and the declared weight's text; nothing after the
    // conversion's error box.
    static std::optional<qint64> TableWeight(const QString& text);
    static std::optional<qint64> TableDeclaredWeight(const QString& text);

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
    bool ReadFromTable(const QString& numberText) const;
    LoadedLot TakeProgram() const;
    bool StoreInTable(int n, const TLotRecord& lot, const std::array<QString, 16>& gradeNames,
                      const std::array<QString, 2>* rejectTexts) const;

    TSharedState& state_;
    bool inTable_;
    Dataset* lots_;
    Programs programs_;
};
