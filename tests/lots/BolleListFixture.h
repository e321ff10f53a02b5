#pragma once
// The table bolle in the throwaway MariaDB made anew with the rows of a test, opened as the lot
// list's table cursor, with two programs to name and the widgets the list fills.
#include "RecordingMessages.h"
#include "TestDb.h"
#include "platform/Dataset.h"
#include "platform/ListBox.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/TLotList.h"
#include "storage/TProgramList.h"

#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class BolleListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestDb::Available()) << "run through ctest: the MariaDB fixture is needed";
        TestDb::DropTable(QStringLiteral("bolle"));
        conn = TestDb::Connection();
        ASSERT_TRUE(CreateArchiveTables(*conn)) << S(conn->LastError());
        ASSERT_NO_FATAL_FAILURE(InsertRows());
        lots = std::make_unique<Dataset>(*conn, QStringLiteral("bolle"), LotTableColumns());
        ASSERT_TRUE(lots->Open()) << S(lots->LastError());
        programs.ProgramCount = 2;
        programs.ProgramNumbers = {0, 5, 7};
        programs.ProgramNames = {QString(), QStringLiteral("PERE"), QStringLiteral("MELE")};
    }
    // The test's rows put into the empty table.
    virtual void InsertRows() = 0;

    static std::string S(const QString& s) { return s.toStdString(); }
    void Sql(const QString& sql)
    {
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(q.exec(sql)) << S(sql) << " " << S(q.lastError().text());
    }

    RecordingMessages messages;
    std::unique_ptr<MySqlConnection> conn;
    std::unique_ptr<Dataset> lots;
    TProgramList programs;
    TLotList lotList;
    ListBox list;
    QLineEdit count;
};
