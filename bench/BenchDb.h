#pragma once
// The database benches: statements run with their error on stderr, and the connection to the server
// the database tests use (bench/README.md).
#include "platform/MySqlConnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <cstdio>

inline bool Exec(QSqlQuery& q, const QString& sql)
{
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Connects as ORVANE_TEST_MYSQL_USER through ORVANE_MYSQL_SOCKET. 0, or after a message the exit
// code: 2 without the environment, 1 when the server refuses.
inline int ConnectBenchServer(MySqlConnection& connection)
{
    const QString user = qEnvironmentVariable("ORVANE_TEST_MYSQL_USER");
    const QString socket = qEnvironmentVariable("ORVANE_MYSQL_SOCKET");
    if (user.isEmpty() || socket.isEmpty()) {
        std::fprintf(stderr, "set ORVANE_MYSQL_SOCKET, ORVANE_TEST_MYSQL_USER and ORVANE_TEST_MYSQL_PASSWORD\n");
        return 2;
    }
    connection.SetUser(user);
    connection.SetPassword(qEnvironmentVariable("ORVANE_TEST_MYSQL_PASSWORD"));
    if (!connection.Connect()) {
        std::fprintf(stderr, "%s\n", qPrintable(connection.LastError()));
        return 1;
    }
    return 0;
}
