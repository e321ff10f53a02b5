/*
 * Starts the console against a database without its three tables and checks that they are created,
 * opened and logged, then that closing the main window ends the connection. The tables are dropped
 * and the configuration is written before Start, since start-up is the step under test.
 */
#include "ConsoleFixture.h"
#include "TestDb.h"
#include "platform/Dataset.h"
#include "platform/MySqlConnection.h"

namespace {

class ConsoleDbTest : public ConsoleFixture {
protected:
    // Only the programs switch varies; lots and producers are in MySQL either way.
    void WriteIni(bool programsInMySQL)
    {
        const QByteArray ini = "[mysql]\r\nenabled=1\r\nenabledprg=" + QByteArray(programsInMySQL ? "1" : "0") +
                               "\r\nenabledprd=1\r\nuser=" + TestDb::User().toLatin1() +
                               "\r\npassw=" + TestDb::Password().toLatin1() + "\r\n";
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), ini));
    }
};

TEST_F(ConsoleDbTest, StartUpCreatesAndOpensTheThreeTables)
{
    ASSERT_TRUE(TestDb::Available());
    for (const char* t : {"bolle", "programmi", "produttori"})
        TestDb::DropTable(QString::fromLatin1(t));
    WriteIni(true);
    Start();
    ASSERT_TRUE(main->Archives().DatabaseBolle && main->Archives().DatabaseBolle->IsConnected());
    for (Dataset* t :
         {main->Archives().tableprod.get(), main->Archives().tableprog.get(), main->Archives().Tablebolle.get()}) {
        // Stops here on a table that was not made, before the pointer is used.
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Active());
    }
    const QStringList log = LogTexts();
    EXPECT_TRUE(log.contains(QStringLiteral("opening Mysql connection.....")));
    EXPECT_TRUE(log.contains(QStringLiteral("loading prog table Mysql.....")));
    EXPECT_EQ(log.count(QStringLiteral("loading prod table Mysql.....")), 2);
    // An empty programs table still counts one entry: one pass, no box.
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              std::vector<QString>{QStringLiteral("Bolla temporanea non presente!")});

    // Closing the window does not destroy it, so its archives can still be asked for their state.
    main->close();
    EXPECT_FALSE(main->Archives().DatabaseBolle->IsConnected());
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("closing Mysql connection.....")));
}

}  // namespace
