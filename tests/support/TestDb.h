#pragma once
// The throwaway MariaDB of the test fixture "MariaDB" (tests/db/CMakeLists.txt, tests/support/mariadb.sh),
// as the tests of orvane_mysql_test binaries see it through their environment.
#include "platform/MySqlConnection.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <memory>

class TestDb {
public:
    static bool Available() { return !qEnvironmentVariableIsEmpty("ORVANE_TEST_MYSQL_USER"); }
    static QString User() { return qEnvironmentVariable("ORVANE_TEST_MYSQL_USER"); }
    static QString Password() { return qEnvironmentVariable("ORVANE_TEST_MYSQL_PASSWORD"); }
    static QString Dir() { return qEnvironmentVariable("ORVANE_TEST_MYSQL_DIR"); }
    // The server's TCP port on 127.0.0.1, 0 when unknown.
    static int Port()
    {
        QFile f(Dir() + QStringLiteral("/port"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
    }

    // A connection with the test user's credentials (not yet connected).
    static std::unique_ptr<MySqlConnection> Connection()
    {
        auto c = std::make_unique<MySqlConnection>();
        c->SetUser(User());
        c->SetPassword(Password());
        return c;
    }

    // A statement on a connection of its own; the error text, empty on success.
    static QString Exec(const QString& sql)
    {
        auto c = Connection();
        if (!c->Connect())
            return c->LastError();
        QSqlQuery q(c->Database());
        return q.exec(sql) ? QString() : q.lastError().text();
    }

    // Fresh table name for the calling test: drops it when it exists.
    static void DropTable(const QString& table) { Exec(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(table)); }
};
