#pragma once
// The three archive tables of database qz9: lots, programs and producers. Their names are fixed (the
// table names of the [mysql] settings are kept and shown only). Each column list is in the order of
// the table's persistent fields; it declares the fields of the table's Dataset and creates the table
// on a server that does not have it yet.
#include "platform/DbColumn.h"

#include <QList>
#include <QString>

class MySqlConnection;

inline constexpr const char* LotTableName = "bolle";
inline constexpr const char* ProgramTableName = "programmi";
inline constexpr const char* ProducerTableName = "produttori";

// The name of a numbered column: name and number run together ("nomcal1").
QString NumberedColumn(const char* name, int i);

QList<DbColumn> LotTableColumns();
QList<DbColumn> ProgramTableColumns();
QList<DbColumn> ProducerTableColumns();

// Creates each of the three tables that is missing, connecting first when needed; tables that exist
// are left as they are. False at the first failure, with the connection's LastError().
bool CreateArchiveTables(MySqlConnection& connection);
