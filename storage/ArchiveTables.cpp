/*
 * Describes the columns of the producer, program and lot tables and creates the tables from these
 * lists. The columns that repeat per grade are built in a loop, with NumberedColumn joining name
 * and number. CreateArchiveTables hands each list to the connection under its fixed table name.
 */
#include "storage/ArchiveTables.h"

#include "platform/MySqlConnection.h"

#include <QString>

namespace {

// Shared by the lot and program lists: changing it alters both, while a table that already exists
// keeps its columns.
constexpr int kGrades = 15;

}  // namespace

QString NumberedColumn(const char* name, int i)
{
    return QString::fromLatin1(name) + QString::number(i);
}

QList<DbColumn> LotTableColumns()
{
    QList<DbColumn> c = {
        DbColumn::AutoIncrement("num_bolla"), DbColumn::Text("codice_bolla", 25), DbColumn::DateTime("data_bolla"),
        DbColumn::Text("cod_program", 6),     DbColumn::Text("cod_prod", 6),
    };
    // The pairs alternate: nomcal1, totcal1, nomcal2, totcal2 and so on to totcal15.
    for (int i = 1; i <= kGrades; ++i) {
        c << DbColumn::Text(NumberedColumn("nomcal", i), 6);
        c << DbColumn::Float(NumberedColumn("totcal", i));
    }
    c << DbColumn::Float("totcalselez1") << DbColumn::Float("totcalselez2") << DbColumn::Float("totcalscarto")
      << DbColumn::Float("totale") << DbColumn::Float("totpartita") << DbColumn::Text("note", 128);
    return c;
}

QList<DbColumn> ProgramTableColumns()
{
    QList<DbColumn> c = {
        DbColumn::Integer("num_prog").Key(),
        DbColumn::Text("cod_prog", 100),
        DbColumn::Text("nome_prog", 100),
        DbColumn::Float("pesomincal1"),
    };
    // Seven columns per grade, grouped by grade and not by kind; pesomincal1 stands outside the
    // loop and exists for number 1 only.
    for (int i = 1; i <= kGrades; ++i) {
        c << DbColumn::Text(NumberedColumn("nomecal", i), 6);
        c << DbColumn::Float(NumberedColumn("pesomaxcal", i));
        c << DbColumn::Text(NumberedColumn("uscite", i), 100);
        c << DbColumn::Text(NumberedColumn("cod_etichetta", i), 6);
        c << DbColumn::Integer(NumberedColumn("num_conf", i));
        c << DbColumn::Float(NumberedColumn("peso_conf", i));
        c << DbColumn::Text(NumberedColumn("type_conf", i), 1);
    }
    c << DbColumn::Float("percentuale_carico") << DbColumn::Float("velocita_max_cal")
      << DbColumn::Float("velocita_min_cal");
    return c;
}

QList<DbColumn> ProducerTableColumns()
{
    return {DbColumn::AutoIncrement("num_prod"), DbColumn::Text("cod_prod", 6), DbColumn::Text("nome_prod", 100),
            DbColumn::Text("codice_barre", 39)};
}

bool CreateArchiveTables(MySqlConnection& connection)
{
    // && stops at the first failure: when the program table fails, the lot table is not tried and
    // the producer table stays.
    return connection.CreateTable(QString::fromLatin1(ProducerTableName), ProducerTableColumns()) &&
           connection.CreateTable(QString::fromLatin1(ProgramTableName), ProgramTableColumns()) &&
           connection.CreateTable(QString::fromLatin1(LotTableName), LotTableColumns());
}
