#pragma once
// The console ready to run lots with its lots and producers in the throwaway MariaDB: program 3 in
// programmi.qz7, the archive tables made anew and empty; values of bolle read on the console's own
// session, which holds the table's lock.
#include "ArchiveDb.h"
#include "LotRoadFixture.h"
#include "TableQuery.h"
#include "TestDb.h"
#include "platform/MySqlConnection.h"

#include <QSqlDatabase>

class MySqlLotsFixture : public LotRoadFixture {
protected:
    void SetUp() override
    {
        LotRoadFixture::SetUp();
        ASSERT_TRUE(TestDb::Available()) << "run through ctest: the MariaDB fixture is needed";
        PrepareFolder(MySqlLotsIni());
        ASSERT_NO_FATAL_FAILURE(FreshArchiveTables());
    }
    QSqlDatabase Db() { return main->Archives().DatabaseBolle->Database(); }
    QString Value(int lot, const QString& column) { return LotValue(Db(), lot, column); }
    int Rows() { return LotRows(Db()); }
};
