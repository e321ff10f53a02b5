#pragma once
// Programs in the table `programmi`: one row per program, found by its number in `cod_prog` (loads)
// or `num_prog` (saves); both always hold the same number.
#include "storage/TProgramRecord.h"

#include <QString>
#include <memory>
#include <optional>

class Dataset;
class MySqlConnection;

class ProgramTable {
public:
    // Program n into the record; false, with the record unchanged, when no row has it (or the table
    // fails: table.Failed() then tells).
    static bool Load(Dataset& table, int n, TProgramRecord& record);
    // The record as program n: its row is updated, or a row is appended. A value that the table
    // cannot take leaves the table unchanged; false with the reason in *error.
    static bool Save(Dataset& table, int n, const TProgramRecord& record, QString* error);
    // Deletes the row of program n (found by `cod_prog`); no such row changes nothing.
    static bool Delete(Dataset& table, int n);

    // The table programmi of the connection, not yet opened.
    static std::unique_ptr<Dataset> Make(MySqlConnection& connection);
    // From the first row, the row of program n by `cod_prog`; false when none has it.
    static bool Locate(Dataset& table, int n);
    // The name of program n, found by `num_prog`; none when no row has it.
    static std::optional<QString> Name(Dataset& table, int n);
    // The current row's `cod_prog` and `nome_prog`.
    static QString RowCode(Dataset& table);
    static QString RowName(Dataset& table);
};
