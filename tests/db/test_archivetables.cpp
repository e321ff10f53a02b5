// The three archive tables created on the throwaway MariaDB.
#include "MySqlConnectionTestAccess.h"
#include "TestDb.h"
#include "platform/Dataset.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"

#include <QDateTime>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QString kLots = QString::fromLatin1(LotTableName);
const QString kPrograms = QString::fromLatin1(ProgramTableName);
const QString kProducers = QString::fromLatin1(ProducerTableName);

// Expected layouts, one "name|type|key|extra|charset" line per column in table order.
QStringList ExpectedProducers()
{
    // The character set of a column that holds no text is NULL on the server and reads as an empty
    // string, which is why such lines end with a bar.
    return {"num_prod|int(11)|PRI|auto_increment|", "cod_prod|varchar(6)|||latin1", "nome_prod|varchar(100)|||latin1",
            "codice_barre|varchar(39)|||latin1"};
}

QStringList ExpectedLots()
{
    // 5 leading columns, 15 pairs of name and total, and 6 closing ones make 41. The pairs
    // alternate (nomcal1, totcal1, nomcal2 and so on), and since the lists are compared in order,
    // a table with all names first would fail.
    QStringList e = {"num_bolla|int(11)|PRI|auto_increment|", "codice_bolla|varchar(25)|||latin1",
                     "data_bolla|datetime|||", "cod_program|varchar(6)|||latin1", "cod_prod|varchar(6)|||latin1"};
    for (int i = 1; i <= 15; ++i)
        e << QStringLiteral("nomcal%1|varchar(6)|||latin1").arg(i) << QStringLiteral("totcal%1|double|||").arg(i);
    e << "totcalselez1|double|||"
      << "totcalselez2|double|||"
      << "totcalscarto|double|||"
      << "totale|double|||"
      << "totpartita|double|||"
      << "note|varchar(128)|||latin1";
    return e;
}

QStringList ExpectedPrograms()
{
    // 4 columns, 15 groups of 7 and 3 closing ones make 112. Unlike the other two tables, num_prog
    // is a key without auto_increment, so an insert has to bring its own number.
    QStringList e = {"num_prog|int(11)|PRI||", "cod_prog|varchar(100)|||latin1", "nome_prog|varchar(100)|||latin1",
                     "pesomincal1|double|||"};
    for (int i = 1; i <= 15; ++i)
        e << QStringLiteral("nomecal%1|varchar(6)|||latin1").arg(i) << QStringLiteral("pesomaxcal%1|double|||").arg(i)
          << QStringLiteral("uscite%1|varchar(100)|||latin1").arg(i)
          << QStringLiteral("cod_etichetta%1|varchar(6)|||latin1").arg(i)
          << QStringLiteral("num_conf%1|int(11)|||").arg(i) << QStringLiteral("peso_conf%1|double|||").arg(i)
          << QStringLiteral("type_conf%1|varchar(1)|||latin1").arg(i);
    e << "percentuale_carico|double|||"
      << "velocita_max_cal|double|||"
      << "velocita_min_cal|double|||";
    return e;
}

QStringList ServerColumns(MySqlConnection& c, const QString& table)
{
    QSqlQuery q(c.Database());
    // The table name is compared as a value here and can be bound. In RowCount it is an
    // identifier, which SQL does not let a statement bind, so it is put into the text between
    // backticks.
    q.prepare("SELECT COLUMN_NAME, COLUMN_TYPE, COLUMN_KEY, EXTRA, CHARACTER_SET_NAME FROM information_schema.COLUMNS "
              "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION");
    q.addBindValue(table);
    QStringList got;
    // A failed query gives a list no expected layout can equal; a table that does not exist gives
    // an empty list.
    if (!q.exec())
        return {QStringLiteral("<error>")};
    while (q.next())
        got << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString()}
                   .join('|');
    return got;
}

int RowCount(MySqlConnection& c, const QString& table)
{
    QSqlQuery q(c.Database());
    // -1 keeps a failed count apart from an empty table, which one of the tests expects as 0.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(table)) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// A text that fills the field, with Windows-1252 characters outside ASCII.
QString FullText(int length)
{
    // The pattern has 11 characters and starts over when used up: length 6 gives "€àèéìò", and the
    // 12th character is "€" again. Each takes one byte in Windows-1252, so the text fills a latin1
    // varchar of the same length exactly.
    const QString pattern = QStringLiteral("€àèéìòù–Zz9");
    QString s;
    while (s.size() < length)
        s += pattern.at(s.size() % pattern.size());
    return s;
}

// 2147483647, the top of a signed 32-bit column. The 11 in int(11) is a display width and does not
// limit the value.
constexpr qint64 kWidestInteger = std::numeric_limits<qint32>::max();
// Fifteen nines lie below 2^53, so a double holds the number exactly and the test may compare with
// EXPECT_EQ.
constexpr double kWidestFloat = 999999999999999.0;
// The last second MySQL's DATETIME range covers, without a fraction, as the columns keep none.
const QDateTime kWidestDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));

// Pairs the column list the program uses with the layout written out in this test, so that one
// cannot drift without the other noticing.
struct TableCase {
    QString table;
    QList<DbColumn> (*columns)();
    QStringList (*expected)();
};

// The names are copied from the constants above while the file's globals are initialised. That
// happens in order of definition, so this table has to stay below them.
const TableCase kTables[] = {
    {kLots, LotTableColumns, ExpectedLots},
    {kPrograms, ProgramTableColumns, ExpectedPrograms},
    {kProducers, ProducerTableColumns, ExpectedProducers},
};

// Tables are dropped before and after a test, the first time because an interrupted run may have
// left some behind. TearDown also runs when SetUp stops early, hence its own check for the server.
class ArchiveTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDb::Available())
            GTEST_FAIL() << "no MariaDB fixture in the environment (run through ctest, or set ORVANE_MYSQL_SOCKET and "
                            "ORVANE_TEST_MYSQL_*)";
        DropAll();
        conn_ = TestDb::Connection();
        ASSERT_TRUE(conn_->Connect()) << conn_->LastError().toStdString();
    }
    void TearDown() override
    {
        // The connection goes first: a table it still had locked could not be dropped.
        conn_.reset();
        if (TestDb::Available())
            DropAll();
    }
    static void DropAll()
    {
        for (const TableCase& t : kTables)
            TestDb::DropTable(t.table);
    }

    std::unique_ptr<MySqlConnection> conn_;
};

TEST_F(ArchiveTablesTest, CreatesTheThreeTablesWithTheirColumns)
{
    // Shows that the tables found later come from the call under test and not from an earlier run.
    for (const TableCase& t : kTables)
        ASSERT_FALSE(MySqlConnectionTestAccess::TableExists(*conn_, t.table)) << t.table.toStdString();
    ASSERT_TRUE(CreateArchiveTables(*conn_)) << conn_->LastError().toStdString();
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.table.toStdString());
        EXPECT_EQ(ServerColumns(*conn_, t.table), t.expected());
        // The layout is checked from the program's side as well: the dataset has to open with the
        // column list the program works with.
        Dataset d(*conn_, t.table, t.columns());
        EXPECT_TRUE(d.Open()) << d.LastError().toStdString();
    }
}

TEST_F(ArchiveTablesTest, CreatesOnlyWhatIsMissingAndKeepsTheRows)
{
    ASSERT_TRUE(CreateArchiveTables(*conn_)) << conn_->LastError().toStdString();
    QSqlQuery q(conn_->Database());
    ASSERT_TRUE(q.exec("INSERT INTO bolle (num_bolla, codice_bolla, cod_program) VALUES (7, 'L7', '03')"));
    ASSERT_TRUE(q.exec("INSERT INTO programmi (num_prog, cod_prog, nome_prog) VALUES (3, '3', 'Mele')"));
    ASSERT_TRUE(q.exec("INSERT INTO produttori (cod_prod, nome_prod) VALUES ('AB', 'Rossi')"));

    // With the three tables present the call must still report success, and neither rows nor
    // columns may change.
    ASSERT_TRUE(CreateArchiveTables(*conn_)) << conn_->LastError().toStdString();
    for (const TableCase& t : kTables) {
        EXPECT_EQ(RowCount(*conn_, t.table), 1) << t.table.toStdString();
        EXPECT_EQ(ServerColumns(*conn_, t.table), t.expected()) << t.table.toStdString();
    }

    // A server that lost one table gets it back; the others keep their rows.
    TestDb::DropTable(kPrograms);
    ASSERT_TRUE(CreateArchiveTables(*conn_)) << conn_->LastError().toStdString();
    EXPECT_EQ(ServerColumns(*conn_, kPrograms), ExpectedPrograms());
    // The recreated table starts empty; its old row went with the drop.
    EXPECT_EQ(RowCount(*conn_, kPrograms), 0);
    EXPECT_EQ(RowCount(*conn_, kLots), 1);
    EXPECT_EQ(RowCount(*conn_, kProducers), 1);
}

TEST_F(ArchiveTablesTest, ARowOfWidestValuesComesBackWhole)
{
    ASSERT_TRUE(CreateArchiveTables(*conn_)) << conn_->LastError().toStdString();
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.table.toStdString());
        const QList<DbColumn> columns = t.columns();
        {
            // The block ends this dataset before the second connection reads, so the values
            // compared below come from the server and not from a buffer.
            Dataset d(*conn_, t.table, columns);
            ASSERT_TRUE(d.Open()) << d.LastError().toStdString();
            ASSERT_TRUE(d.Append());
            // The loop fills the key column too, so an auto-increment number is also given
            // explicitly.
            for (const DbColumn& c : columns) {
                DatasetField f = d.FieldByName(c.name);
                bool ok = false;
                // There is no default branch: ok starts as false, so a column type without a case
                // here fails the assertion below.
                switch (c.type) {
                case DbType::Text: ok = f.SetAsString(FullText(c.length)); break;
                case DbType::Integer: ok = f.SetAsInteger(kWidestInteger); break;
                case DbType::Float: ok = f.SetAsFloat(kWidestFloat); break;
                case DbType::DateTime: ok = f.SetAsDateTime(kWidestDateTime); break;
                case DbType::Date: ok = f.SetValue(kWidestDateTime.date()); break;
                }
                ASSERT_TRUE(ok) << c.name.toStdString() << ": " << d.LastError().toStdString();
            }
            ASSERT_TRUE(d.Post()) << d.LastError().toStdString();
        }

        auto other = TestDb::Connection();
        Dataset r(*other, t.table, columns);
        ASSERT_TRUE(r.Open()) << r.LastError().toStdString();
        ASSERT_EQ(r.RecordCount(), 1);
        ASSERT_TRUE(r.First());
        for (const DbColumn& c : columns) {
            SCOPED_TRACE(c.name.toStdString());
            const DatasetField f = r.FieldByName(c.name);
            switch (c.type) {
            case DbType::Text:
                EXPECT_EQ(f.AsString(), FullText(c.length));
                EXPECT_EQ(f.AsString().size(), c.length);
                break;
            case DbType::Integer: EXPECT_EQ(f.AsLargeInt(), kWidestInteger); break;
            case DbType::Float:
                EXPECT_EQ(f.AsFloat(), kWidestFloat);
                // The text form must show all 15 digits and not fall into exponent notation.
                EXPECT_EQ(f.AsString(), "999999999999999");
                break;
            case DbType::DateTime:
                // Date and time are compared separately, which leaves the time zone of the
                // returned value out of the comparison.
                EXPECT_EQ(f.AsDateTime().date(), kWidestDateTime.date());
                EXPECT_EQ(f.AsDateTime().time(), kWidestDateTime.time());
                break;
            case DbType::Date: EXPECT_EQ(f.AsDateTime().date(), kWidestDateTime.date()); break;
            }
        }
    }
}

}  // namespace
