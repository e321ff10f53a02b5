#pragma once
// The archives in the throwaway MariaDB for the console's tests: the configuration that keeps the
// lots and producers there (the programs in programmi.qz7), and the archive tables made anew.
#include "TestDb.h"
#include "storage/ArchiveTables.h"

#include <QByteArray>
#include <gtest/gtest.h>

// qz8l.ini: lots and producers in MySQL with the test user's credentials, programs in the file.
inline QByteArray MySqlLotsIni()
{
    return "[mysql]\r\nenabled=1\r\nenabledprg=0\r\nenabledprd=1\r\nuser=" + TestDb::User().toLatin1() +
           "\r\npassw=" + TestDb::Password().toLatin1() + "\r\n";
}

// bolle, programmi and produttori dropped and made again, empty.
inline void FreshArchiveTables()
{
    for (const char* t : {"bolle", "programmi", "produttori"})
        TestDb::DropTable(QString::fromLatin1(t));
    auto c = TestDb::Connection();
    ASSERT_TRUE(CreateArchiveTables(*c)) << c->LastError().toStdString();
}
