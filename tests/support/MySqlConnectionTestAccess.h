#pragma once
// The tests' way into a connection's lock wait and its table check.
#include "platform/MySqlConnection.h"

#include <QString>

class MySqlConnectionTestAccess {
public:
    static void SetLockWaitSeconds(MySqlConnection& connection, int seconds) { connection.SetLockWaitSeconds(seconds); }
    static bool TableExists(MySqlConnection& connection, const QString& table) { return connection.TableExists(table); }
};
