// The database layer (MySqlConnection, Dataset, DatasetField) against the throwaway MariaDB server.
#include "DatasetTestAccess.h"
#include "MySqlConnectionTestAccess.h"
#include "RecordingMessages.h"
#include "TestDb.h"
#include "platform/Dataset.h"
#include "platform/MySqlConnection.h"
#include "platform/SqlName.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <time.h>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old state is read in the initialiser list, before the body changes the variable. A null
    // array removes the variable, while an empty but non-null one sets it to nothing. Objects for
    // one variable may be nested: the inner one ends first and puts back the value the outer one
    // had set.
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // had_ is needed because qgetenv gives an empty array both for a variable that is not set
        // and for one set to nothing.
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Asks the server directly, past Dataset, and returns the first column of the first row. A failed
// query and one without rows both give "<error>", so a lost row cannot pass for an empty text.
QString ServerText(MySqlConnection& c, const QString& sql)
{
    QSqlQuery q(c.Database());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<error>");
    return q.value(0).toString();
}

// A table like `produttori`: auto-increment number, short texts.
const QList<DbColumn> kProducers = {DbColumn::AutoIncrement("num_prod"), DbColumn::Text("cod_prod", 6),
                                    DbColumn::Text("nome_prod", 100), DbColumn::Text("codice_barre", 39)};

// Each test works on a table named after itself, dropped before and after it, over one connection
// opened in SetUp. The tests read the result back through a second dataset or through ServerText,
// so that a value held in the cursor is not mistaken for a stored one.
class DatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDb::Available())
            GTEST_FAIL() << "no MariaDB fixture in the environment (run through ctest, or set ORVANE_MYSQL_SOCKET and "
                            "ORVANE_TEST_MYSQL_*)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // DeletesTheCurrentRow becomes t_deletesthecurrentrow. MySQL allows 64 characters in a
        // table name; cutting at 60 leaves room for the "_2" one test appends. Lower case makes
        // the name the same whether or not the server distinguishes case in table names.
        table_ = QStringLiteral("t_%1").arg(QString::fromLatin1(info->name()).toLower()).left(60);
        TestDb::DropTable(table_);
        conn_ = TestDb::Connection();
        ASSERT_TRUE(conn_->Connect()) << conn_->LastError().toStdString();
    }
    void TearDown() override
    {
        // Closing the connection gives up its table locks, which would otherwise hold up the drop.
        conn_.reset();
        if (TestDb::Available())
            TestDb::DropTable(table_);
    }

    // Creates the producers-like table with the given codes and names.
    void MakeProducers(const QList<QPair<QString, QString>>& rows)
    {
        // The rows go in through Dataset and are numbered by the server from 1 in list order; the
        // tests rely on these numbers. An ASSERT in here leaves this helper but not the test that
        // called it.
        ASSERT_TRUE(conn_->CreateTable(table_, kProducers)) << conn_->LastError().toStdString();
        Dataset t(*conn_, table_, kProducers);
        ASSERT_TRUE(t.Open()) << t.LastError().toStdString();
        for (const auto& r : rows) {
            ASSERT_TRUE(t.Append());
            ASSERT_TRUE(t.FieldByName("cod_prod").SetAsString(r.first));
            ASSERT_TRUE(t.FieldByName("nome_prod").SetAsString(r.second));
            ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
        }
    }

    QStringList Codes(Dataset& t)
    {
        QStringList out;
        // Runs the cursor through the table and leaves it at the end, so callers have to position
        // it again before reading a field.
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("cod_prod").AsString();
        return out;
    }

    QString table_;
    std::unique_ptr<MySqlConnection> conn_;
};

}  // namespace

// Table and column names become part of the SQL text and cannot be bound as values, so this check
// decides what may appear there: letters, digits and underscore, no leading digit. The dot is
// refused too, which rules out naming another database.
TEST(SqlName, AcceptsOnlyPlainIdentifiers)
{
    EXPECT_TRUE(SqlName::IsValid("bolle"));
    EXPECT_TRUE(SqlName::IsValid("totcal15"));
    EXPECT_TRUE(SqlName::IsValid("_x"));
    EXPECT_FALSE(SqlName::IsValid(""));
    EXPECT_FALSE(SqlName::IsValid("1abc"));
    EXPECT_FALSE(SqlName::IsValid("a b"));
    EXPECT_FALSE(SqlName::IsValid("a`b"));
    EXPECT_FALSE(SqlName::IsValid("bolle; DROP TABLE bolle"));
    EXPECT_FALSE(SqlName::IsValid("qz9.bolle"));
    // One character more than the 64 MySQL allows.
    EXPECT_FALSE(SqlName::IsValid(QString(65, QLatin1Char('a'))));
    EXPECT_FALSE(SqlName::IsValid(QStringLiteral("città")));
}

TEST(MySqlConnection, EnvironmentOverridesHostPortAndSocket)
{
    // The test run itself may set these variables to reach its server, so they are removed before
    // the defaults are checked.
    ScopedEnv host("ORVANE_MYSQL_HOST", QByteArray());
    ScopedEnv port("ORVANE_MYSQL_PORT", QByteArray());
    ScopedEnv sock("ORVANE_MYSQL_SOCKET", QByteArray());
    // Built once and asked repeatedly: the effective values follow the environment at the time of
    // the call, not at construction.
    MySqlConnection c("192.168.1.5");
    EXPECT_EQ(c.EffectiveHost(), "192.168.1.5");
    EXPECT_EQ(c.EffectivePort(), 3306);
    EXPECT_EQ(c.EffectiveSocket(), "");
    {
        ScopedEnv s("ORVANE_MYSQL_SOCKET", "/tmp/x/sock");
        EXPECT_EQ(c.EffectiveHost(), "localhost");  // the client library uses the socket only for localhost
        EXPECT_EQ(c.EffectiveSocket(), "/tmp/x/sock");
        ScopedEnv h("ORVANE_MYSQL_HOST", "10.0.0.7");
        ScopedEnv p("ORVANE_MYSQL_PORT", "3307");
        // A host given explicitly wins over the "localhost" that a socket alone brings in.
        EXPECT_EQ(c.EffectiveHost(), "10.0.0.7");
        EXPECT_EQ(c.EffectivePort(), 3307);
    }
    // A port text that is not a number falls back to the default instead of becoming 0. The
    // overrides of the block above have ended by now.
    ScopedEnv p("ORVANE_MYSQL_PORT", "not a port");
    EXPECT_EQ(c.EffectivePort(), 3306);
}

TEST_F(DatasetTest, ConnectsWithGoodCredentials)
{
    EXPECT_TRUE(conn_->IsConnected());
    EXPECT_TRUE(conn_->LastError().isEmpty());
    EXPECT_EQ(ServerText(*conn_, "SELECT DATABASE()"), "qz9");
    // A disconnected object keeps its credentials, so Connect works again without setting them.
    conn_->Disconnect();
    EXPECT_FALSE(conn_->IsConnected());
    EXPECT_TRUE(conn_->Connect());
}

TEST_F(DatasetTest, RefusesBadCredentialsWithoutShowingThePassword)
{
    MySqlConnection bad;
    // The user exists and only the password is wrong, so the refusal comes from the server's own
    // check and its text has to be passed on without the password.
    bad.SetUser(TestDb::User());
    bad.SetPassword("Wr0ng-Secret-Pw");
    EXPECT_FALSE(bad.Connect());
    EXPECT_FALSE(bad.IsConnected());
    EXPECT_FALSE(bad.LastError().isEmpty());
    EXPECT_TRUE(bad.LastError().contains("Access denied")) << bad.LastError().toStdString();
    EXPECT_FALSE(bad.LastError().contains("Wr0ng-Secret-Pw"));

    MySqlConnection nobody;
    nobody.SetUser("nobody_here");
    nobody.SetPassword(TestDb::Password());
    EXPECT_FALSE(nobody.Connect());
    // Here the password is a real one with the wrong user, and it must not show up in the message
    // either.
    EXPECT_FALSE(nobody.LastError().contains(TestDb::Password()));

    // A table of a connection that cannot log in does not open.
    Dataset t(bad, table_);
    // Open tries to connect, and the connection's error becomes the dataset's own.
    EXPECT_FALSE(t.Open());
    EXPECT_TRUE(t.LastError().contains("Access denied"));
}

TEST_F(DatasetTest, ConnectsOverTcpOnTheOverriddenPort)
{
    const int port = TestDb::Port();
    ASSERT_GT(port, 0);
    ScopedEnv sock("ORVANE_MYSQL_SOCKET", QByteArray());
    ScopedEnv host("ORVANE_MYSQL_HOST", "127.0.0.1");
    ScopedEnv p("ORVANE_MYSQL_PORT", QByteArray::number(port));
    auto c = TestDb::Connection();
    ASSERT_TRUE(c->Connect()) << c->LastError().toStdString();
    // The server names the port it listens on, which proves that the right one was reached.
    EXPECT_EQ(ServerText(*c, "SELECT @@port"), QString::number(port));
    {
        // Nested over the good port for this block alone; nothing is expected to answer on port 1.
        ScopedEnv wrong("ORVANE_MYSQL_PORT", "1");
        auto d = TestDb::Connection();
        EXPECT_FALSE(d->Connect());
        EXPECT_FALSE(d->LastError().isEmpty());
    }
}

TEST_F(DatasetTest, CreatesATableFromAColumnList)
{
    // One column of each kind. A text of length 0 becomes an unlimited TEXT column instead of a
    // varchar, as the last expected line shows.
    const QList<DbColumn> cols = {DbColumn::AutoIncrement("num_bolla"),
                                  DbColumn::Text("codice_bolla", 25),
                                  DbColumn::DateTime("data_bolla"),
                                  DbColumn::Float("totcal1"),
                                  DbColumn::Integer("num_conf1"),
                                  DbColumn::Date("giorno"),
                                  DbColumn::Text("note", 0)};
    EXPECT_FALSE(MySqlConnectionTestAccess::TableExists(*conn_, table_));
    ASSERT_TRUE(conn_->CreateTable(table_, cols)) << conn_->LastError().toStdString();
    EXPECT_TRUE(MySqlConnectionTestAccess::TableExists(*conn_, table_));
    // Again: the table is there, nothing happens.
    EXPECT_TRUE(conn_->CreateTable(table_, cols)) << conn_->LastError().toStdString();

    QSqlQuery q(conn_->Database());
    ASSERT_TRUE(q.prepare("SELECT COLUMN_NAME, COLUMN_TYPE, COLUMN_KEY, EXTRA, CHARACTER_SET_NAME FROM "
                          "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                          "ORDER BY ORDINAL_POSITION"));
    q.addBindValue(table_);
    ASSERT_TRUE(q.exec());
    QStringList got;
    while (q.next())
        got << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString()}
                   .join('|');
    // The lines follow the order of the column list. A column without text has a NULL character
    // set and ends with a bar.
    EXPECT_EQ(got, (QStringList{"num_bolla|int(11)|PRI|auto_increment|", "codice_bolla|varchar(25)|||latin1",
                                "data_bolla|datetime|||", "totcal1|double|||", "num_conf1|int(11)|||", "giorno|date|||",
                                "note|text|||latin1"}));

    Dataset t(*conn_, table_, cols);
    ASSERT_TRUE(t.Open()) << t.LastError().toStdString();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(DatasetTestAccess::FieldNames(t).size(), 7);
    // The size and type a field reports match the column it was created from, so the 25 of the
    // list comes back here.
    EXPECT_EQ(t.FieldByName("codice_bolla").Size(), 25);
    EXPECT_EQ(t.FieldByName("totcal1").DataType(), DbType::Float);
}

TEST_F(DatasetTest, RefusesInvalidTableAndFieldNames)
{
    EXPECT_FALSE(conn_->CreateTable("bad name", {DbColumn::Integer("a")}));
    EXPECT_TRUE(conn_->LastError().contains("Nome di tabella non valido"));
    EXPECT_FALSE(conn_->CreateTable("x; DROP TABLE mysql.user", {DbColumn::Integer("a")}));
    // The backtick would close the quoted name, and the rest would be read as a further column b.
    EXPECT_FALSE(conn_->CreateTable(table_, {DbColumn::Integer("a`) , b INT, (`c")}));
    EXPECT_TRUE(conn_->LastError().contains("Nome di campo non valido"));
    // MySQL compares column names without regard to case, so "a" and "A" are the same column
    // twice.
    EXPECT_FALSE(conn_->CreateTable(table_, {DbColumn::Integer("a"), DbColumn::Text("A", 5)}));
    EXPECT_FALSE(conn_->CreateTable(table_, {}));
    // None of the refused calls may have reached the server with a part of its statement.
    EXPECT_FALSE(MySqlConnectionTestAccess::TableExists(*conn_, table_));

    // The constructor accepts the name; the check comes with Open, which fails and leaves the
    // dataset inactive.
    Dataset bad(*conn_, "produttori`; DROP TABLE x; --");
    EXPECT_FALSE(bad.Open());
    EXPECT_TRUE(bad.LastError().contains("Nome di tabella non valido"));
    EXPECT_FALSE(bad.Active());

    MakeProducers({{"A1", "Rossi"}});
    Dataset badField(*conn_, table_, {DbColumn::Integer("num_prod"), DbColumn::Text("cod_prod`=1 OR 1=1 -- ", 6)});
    EXPECT_FALSE(badField.Open());
    EXPECT_TRUE(badField.LastError().contains("Nome di campo non valido"));

    // This name is well formed but not in the table. Open compares the list with the real columns,
    // so the mismatch shows at once and not at the first access.
    Dataset missing(*conn_, table_, {DbColumn::Integer("num_prod"), DbColumn::Text("nome_produttore", 6)});
    EXPECT_FALSE(missing.Open());
    EXPECT_EQ(missing.LastError(), table_ + ": campo 'nome_produttore' non trovato");

    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    // An unknown field gives an invalid DatasetField and sets LastError; nothing is thrown.
    EXPECT_FALSE(t.FieldByName("nope").IsValid());
    EXPECT_EQ(t.LastError(), table_ + ": campo 'nope' non trovato");
    // Locate returns false in two cases that Failed tells apart: an unknown field is an error, a
    // value that no row has is not. The second call also clears the failure of the first.
    EXPECT_FALSE(t.Locate("nope", "x"));
    EXPECT_TRUE(t.Failed());
    EXPECT_FALSE(t.Locate("cod_prod", "zz"));
    EXPECT_FALSE(t.Failed());  // not found is not an error

    Dataset noTable(*conn_, "no_such_table");
    EXPECT_FALSE(noTable.Open());
    // The server's text arrives unchanged, with the database name in front of the table.
    EXPECT_EQ(noTable.LastError(), "Table 'qz9.no_such_table' doesn't exist");
}

TEST_F(DatasetTest, AppendsAndPostsRowsNumberedByTheServer)
{
    MakeProducers({});
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    for (const char* code : {"A1", "B2", "C3"}) {
        ASSERT_TRUE(t.Append());
        EXPECT_EQ(t.GetState(), Dataset::State::Insert);
        // The number is assigned by the server, so it stays null until Post.
        EXPECT_TRUE(t.FieldByName("num_prod").IsNull());
        ASSERT_TRUE(t.FieldByName("cod_prod").SetAsString(code));
        ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
        EXPECT_EQ(t.GetState(), Dataset::State::Browse);
        // After Post the cursor stands on the new row, and its fields can be read without a
        // Locate.
        EXPECT_EQ(t.FieldByName("cod_prod").AsString(), code);
    }
    // Post also fetched the number the server gave: the third row has 3.
    EXPECT_EQ(t.FieldByName("num_prod").AsInteger(), 3);
    EXPECT_TRUE(t.FieldByName("nome_prod").IsNull());
    // A null text reads as an empty string; IsNull is what tells the two apart.
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "");
    EXPECT_EQ(t.RecordCount(), 3);

    // Another cursor, opened afterwards, reads what the server holds.
    Dataset u(*conn_, table_);
    ASSERT_TRUE(u.Open());
    EXPECT_EQ(u.RecordCount(), 3);
    EXPECT_EQ(Codes(u), (QStringList{"A1", "B2", "C3"}));
    u.First();
    EXPECT_EQ(u.FieldByName("num_prod").AsInteger(), 1);
    EXPECT_EQ(u.FieldByName("num_prod").AsString(), "1");
}

TEST_F(DatasetTest, AppendWithAGivenKeyTakesItsPlaceInKeyOrder)
{
    const QList<DbColumn> lots = {DbColumn::AutoIncrement("num_bolla"), DbColumn::Text("cod_program", 6)};
    ASSERT_TRUE(conn_->CreateTable(table_, lots));
    Dataset t(*conn_, table_, lots);
    ASSERT_TRUE(t.Open());
    // Leaves a gap at 3. Giving the auto-increment column a value overrides the server's
    // numbering.
    for (int n : {1, 2, 4}) {
        ASSERT_TRUE(t.Append());
        t.FieldByName("num_bolla").SetAsInteger(n);
        t.FieldByName("cod_program").SetAsString(QString::asprintf("%02d", n));
        ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
    }
    // The lowest free number, found as NextFreeLotNumber does: locate its decimal text.
    int free = 1;
    // Finds 1 and 2, misses 3 and stops there, so free ends as 3. Number 4 is not reached.
    while (t.First() && t.Locate("num_bolla", QString::number(free)))
        ++free;
    EXPECT_EQ(free, 3);
    ASSERT_TRUE(t.Append());
    t.FieldByName("num_bolla").SetAsString("3");
    ASSERT_TRUE(t.Post());
    // The new row is third of four: it is sorted in by its key and not added at the end of the
    // cursor.
    EXPECT_EQ(DatasetTestAccess::RecNo(t), 3);
    QStringList order;
    for (t.First(); !t.Eof(); t.Next())
        order << t.FieldByName("num_bolla").AsString();
    EXPECT_EQ(order, (QStringList{"1", "2", "3", "4"}));
    // An unassigned auto-increment field after that: the server's next number.
    ASSERT_TRUE(t.Append());
    ASSERT_TRUE(t.Post());
    // The server counts on from the largest key used, 4; filling the gap with 3 does not set it
    // back.
    EXPECT_EQ(t.FieldByName("num_bolla").AsInteger(), 5);
}

TEST_F(DatasetTest, LocatesCaseInsensitivelyAfterFirst)
{
    MakeProducers({{"Ab1", "Rossi"}, {"cd2", "Bianchi"}, {"AB1", "Verdi"}, {"x", "Neri"}});
    Dataset t(*conn_, table_, kProducers);
    t.SetExclusive(true);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.First());
    // "ab1" fits row 1 ("Ab1") and row 3 ("AB1") when case is ignored; the first in table order
    // wins.
    ASSERT_TRUE(t.Locate("cod_prod", "ab1", Dataset::CaseInsensitive));
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Rossi");  // the first match
    EXPECT_EQ(DatasetTestAccess::RecNo(t), 1);
    EXPECT_FALSE(t.Eof());
    ASSERT_TRUE(t.Locate("cod_prod", "CD2", Dataset::CaseInsensitive));
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Bianchi");
    // Not found: the cursor stays.
    EXPECT_FALSE(t.Locate("cod_prod", "cd", Dataset::CaseInsensitive));
    EXPECT_FALSE(t.Failed());
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Bianchi");
    // Case-sensitive: only the exact value.
    ASSERT_TRUE(t.Locate("cod_prod", "AB1"));
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Verdi");
    EXPECT_FALSE(t.Locate("cod_prod", "aB1"));
    // Whole value unless asked for a partial key.
    EXPECT_FALSE(t.Locate("cod_prod", "A", Dataset::CaseInsensitive));
    // The cursor is on row 3 at this point and row 1 is found: the search covers the whole table
    // and does not go on from the current row.
    EXPECT_TRUE(t.Locate("cod_prod", "a", Dataset::CaseInsensitive | Dataset::PartialKey));
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Rossi");
    // An integer field located with a decimal text, and an empty code.
    ASSERT_TRUE(t.Locate("num_prod", "4", Dataset::CaseInsensitive));
    EXPECT_EQ(t.FieldByName("cod_prod").AsString(), "x");
    // A text that is no number matches nothing in an integer field.
    EXPECT_FALSE(t.Locate("num_prod", "abc"));
    // An empty value is compared like any other, and none of these rows has an empty code. It does
    // not act as "match everything".
    EXPECT_FALSE(t.Locate("cod_prod", "", Dataset::CaseInsensitive));
}

TEST_F(DatasetTest, EditsAndPostsTheCurrentRow)
{
    MakeProducers({{"A1", "Rossi"}, {"B2", "Bianchi"}});
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Locate("cod_prod", "b2", Dataset::CaseInsensitive));
    ASSERT_TRUE(t.Edit());
    EXPECT_EQ(t.GetState(), Dataset::State::Edit);
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Bianchi");
    // The change goes into the pending row, which field reads already show; the server learns of
    // it with Post.
    ASSERT_TRUE(t.FieldByName("nome_prod").SetAsString("Bianchi Srl"));
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Bianchi Srl");  // the pending row
    ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Bianchi Srl");
    EXPECT_EQ(t.FieldByName("num_prod").AsInteger(), 2);

    Dataset u(*conn_, table_, kProducers);
    ASSERT_TRUE(u.Open());
    // The value may be a number as well as its decimal text.
    ASSERT_TRUE(u.Locate("num_prod", 2));
    EXPECT_EQ(u.FieldByName("nome_prod").AsString(), "Bianchi Srl");
    u.First();
    EXPECT_EQ(u.FieldByName("nome_prod").AsString(), "Rossi");  // only that row changed

    // Cancel drops the pending change; so does moving away.
    ASSERT_TRUE(t.Edit());
    t.FieldByName("nome_prod").SetAsString("scartato");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Bianchi Srl");
    ASSERT_TRUE(t.Edit());
    t.FieldByName("nome_prod").SetAsString("scartato");
    // Moving the cursor gives up the pending change without asking. Refresh then reads the table
    // again, so the checks below show that "scartato" was not stored.
    t.First();
    ASSERT_TRUE(t.Refresh());
    EXPECT_EQ(Codes(t), (QStringList{"A1", "B2"}));
    ASSERT_TRUE(t.Locate("num_prod", 2));
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Bianchi Srl");

    // A field is assigned only while a row is pending.
    EXPECT_FALSE(t.FieldByName("nome_prod").SetAsString("x"));
    EXPECT_EQ(t.LastError(), "La tabella non è in modifica né in inserimento");
}

TEST_F(DatasetTest, DeletesTheCurrentRow)
{
    MakeProducers({{"A1", "Rossi"}, {"B2", "Bianchi"}, {"C3", "Verdi"}});
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Locate("cod_prod", "B2"));
    // From A1, B2, C3 the middle row goes and the cursor moves on to C3. When C3 goes as well
    // there is no next row, and the cursor steps back to A1.
    ASSERT_TRUE(t.Delete()) << t.LastError().toStdString();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.FieldByName("cod_prod").AsString(), "C3");  // the next row
    ASSERT_TRUE(t.Delete());
    EXPECT_EQ(t.FieldByName("cod_prod").AsString(), "A1");  // the new last row
    ASSERT_TRUE(t.Delete());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    // Deleting from an empty table is an error with a message of its own, not a silent success.
    EXPECT_FALSE(t.Delete());
    EXPECT_EQ(t.LastError(), "Operazione non possibile: l'archivio è vuoto");
    EXPECT_EQ(TestDb::Exec(QStringLiteral("SELECT 1 FROM %1").arg(table_)), "");
    Dataset u(*conn_, table_);
    ASSERT_TRUE(u.Open());
    EXPECT_EQ(u.RecordCount(), 0);
}

TEST_F(DatasetTest, IteratesEveryRowInTableOrder)
{
    // Built before the table exists: the constructor does not need it, Open does.
    Dataset empty(*conn_, table_, kProducers);
    MakeProducers({});
    ASSERT_TRUE(empty.Open());
    // First succeeds on an empty table. Bof and Eof are then both true and the record number is 0.
    ASSERT_TRUE(empty.First());
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(DatasetTestAccess::Bof(empty));
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(DatasetTestAccess::RecNo(empty), 0);
    empty.Close();

    QList<QPair<QString, QString>> rows;
    // The codes are texts from "1" to "25". Sorted as texts, "10" would follow "1", so the running
    // count below also proves that rows come in order of their number.
    for (int i = 1; i <= 25; ++i)
        rows << qMakePair(QString::number(i), QStringLiteral("Produttore %1").arg(i));
    TestDb::DropTable(table_);
    MakeProducers(rows);
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(t.RecordCount(), 25);
    ASSERT_TRUE(t.First());
    int n = 0;
    while (!t.Eof()) {
        ++n;
        EXPECT_EQ(t.FieldByName("cod_prod").AsInteger(), n);
        EXPECT_EQ(DatasetTestAccess::RecNo(t), n);
        // Leaving the last row sets Eof, which ends the loop with n at 25, while the fields still
        // show that row.
        t.Next();
    }
    EXPECT_EQ(n, 25);
    EXPECT_EQ(t.FieldByName("cod_prod").AsString(), "25");  // Next past the end stays on the last row
    t.Next();
    EXPECT_TRUE(t.Eof());
}

TEST_F(DatasetTest, StoresQuotesAndSqlTextUnchanged)
{
    MakeProducers({});
    // The text holds both kinds of quote, a backslash, a backtick and comment marks, and with the
    // table name filled in it runs past 100 characters. That is why the checks compare with
    // left(100), the size of nome_prod.
    const QString nasty =
        QStringLiteral("O'Brien \"quoted\" \\ back'); DROP TABLE %1; -- ` ; SELECT * FROM mysql.user #").arg(table_);
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Append());
    // Exactly six characters, so the code fits its field uncut.
    t.FieldByName("cod_prod").SetAsString("' OR 1");
    t.FieldByName("nome_prod").SetAsString(nasty);
    ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), nasty.left(100));
    // Had the text been read as SQL, the DROP in it would have named this very table.
    EXPECT_TRUE(MySqlConnectionTestAccess::TableExists(*conn_, table_));

    Dataset u(*conn_, table_, kProducers);
    ASSERT_TRUE(u.Open());
    ASSERT_EQ(u.RecordCount(), 1);
    // The search value carries a quote too and has to be treated as plain data.
    ASSERT_TRUE(u.Locate("cod_prod", "' or 1", Dataset::CaseInsensitive));
    EXPECT_EQ(u.FieldByName("nome_prod").AsString(), nasty.left(100));
    // Edit and delete find the row by its key, whatever its texts hold.
    ASSERT_TRUE(u.Edit());
    u.FieldByName("codice_barre").SetAsString("'; --");
    ASSERT_TRUE(u.Post()) << u.LastError().toStdString();
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT codice_barre FROM %1").arg(table_)), "'; --");
    ASSERT_TRUE(u.Delete());
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table_)), "0");
}

TEST_F(DatasetTest, KeepsWindows1252TextAndCutsTextsToTheFieldSize)
{
    MakeProducers({});
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Append());
    t.FieldByName("cod_prod").SetAsString(QStringLiteral("è€"));
    t.FieldByName("nome_prod").SetAsString(QStringLiteral("Società agricola – 10 € “più” Ω"));
    // 50 digits for a field of 39: the surplus is cut off without an error.
    t.FieldByName("codice_barre").SetAsString(QString(50, QLatin1Char('9')));
    ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
    // On disk the column holds the Windows-1252 bytes: è E8, € 80, – 96, “ 93, ” 94.
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT HEX(cod_prod) FROM %1").arg(table_)), "E880");
    // The omega has no place in Windows-1252 and is stored as "?". The expected bytes are spelled
    // out so that the comparison does not depend on a second conversion by the code under test.
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT HEX(nome_prod) FROM %1").arg(table_)),
              QString::fromLatin1(QByteArray("Societ\xE0 agricola \x96 10 \x80 \x93pi\xF9\x94 ?").toHex().toUpper()));
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT LENGTH(codice_barre) FROM %1").arg(table_)), "39");

    Dataset u(*conn_, table_, kProducers);
    ASSERT_TRUE(u.Open());
    // Ignoring case covers accented letters as well: È finds è.
    ASSERT_TRUE(u.Locate("cod_prod", QStringLiteral("È€"), Dataset::CaseInsensitive));
    EXPECT_EQ(u.FieldByName("cod_prod").AsString(), QStringLiteral("è€"));
    EXPECT_EQ(u.FieldByName("nome_prod").AsString(), QStringLiteral("Società agricola – 10 € “più” ?"));
    EXPECT_EQ(u.FieldByName("codice_barre").AsString(), QString(39, QLatin1Char('9')));
    // A text longer than the field is cut to its size in characters.
    ASSERT_TRUE(u.Edit());
    u.FieldByName("cod_prod").SetAsString(QStringLiteral("€€€€€€€€"));
    // Eight signs are cut to six already on assignment, before Post. Characters count, not bytes:
    // a euro sign takes three bytes in UTF-8.
    EXPECT_EQ(u.FieldByName("cod_prod").AsString(), QStringLiteral("€€€€€€"));
    ASSERT_TRUE(u.Post());
    EXPECT_EQ(u.FieldByName("cod_prod").AsString(), QStringLiteral("€€€€€€"));
}

TEST_F(DatasetTest, ReportsTheErrorOfAClosedTable)
{
    MakeProducers({{"A1", "Rossi"}});
    // Collects the messages shown from here on, so that ShowError can be checked without a window.
    RecordingMessages messages;
    Dataset t(*conn_, table_, kProducers);
    const QString closed = "Archivio non disponibile: il database MySQL non è collegato.";
    // On a table that has not been opened the calls fail with one common message. The row count is
    // 0 and Eof is true, so a loop written as "while not Eof" ends at once.
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(t.First());
    EXPECT_EQ(t.LastError(), closed);
    EXPECT_FALSE(t.Next());
    EXPECT_FALSE(t.Locate("cod_prod", "A1", Dataset::CaseInsensitive));
    EXPECT_TRUE(t.Failed());
    EXPECT_EQ(t.LastError(), closed);
    EXPECT_FALSE(t.Edit());
    EXPECT_FALSE(t.Append());
    EXPECT_FALSE(t.Post());
    EXPECT_FALSE(t.Delete());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    EXPECT_FALSE(t.FieldByName("cod_prod").IsValid());
    EXPECT_EQ(t.LastError(), closed);
    // Shows the error of the last failed call, here that of the field access above.
    t.ShowError();
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    EXPECT_EQ(messages.Texts(MessageKind::Error)[0], closed);

    // Open clears it; Close makes the table closed again.
    ASSERT_TRUE(t.Open());
    EXPECT_FALSE(t.Failed());
    EXPECT_TRUE(t.First());
    ASSERT_TRUE(t.Close());
    EXPECT_FALSE(t.First());
    EXPECT_EQ(t.LastError(), closed);
}

TEST_F(DatasetTest, OpeningATableConnectsFirstAndDisconnectClosesIt)
{
    MakeProducers({{"A1", "Rossi"}});
    conn_->Disconnect();
    // The dataset is created while the connection is down, and Open brings the connection up
    // first.
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open()) << t.LastError().toStdString();
    EXPECT_TRUE(conn_->IsConnected());
    EXPECT_EQ(t.RecordCount(), 1);
    conn_->Disconnect();
    // Disconnecting closes the datasets opened on the connection; the rows read before are no
    // longer offered.
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(t.First());
}

TEST_F(DatasetTest, ExclusiveOpenLocksTheTableForOtherClients)
{
    MakeProducers({{"A1", "Rossi"}});
    const QString other = table_ + "_2";
    // The fixture drops only table_, so a second table left by an earlier run has to be cleared
    // here.
    TestDb::DropTable(other);
    ASSERT_TRUE(conn_->CreateTable(other, kProducers));

    Dataset mine(*conn_, table_, kProducers);
    Dataset mine2(*conn_, other, kProducers);
    mine.SetExclusive(true);
    mine2.SetExclusive(true);
    ASSERT_TRUE(mine.Open()) << mine.LastError().toStdString();
    // In MySQL a new LOCK TABLES releases the locks the session already has, so holding two tables
    // at once is a case of its own: opening the second must not free the first.
    ASSERT_TRUE(mine2.Open()) << mine2.LastError().toStdString();
    // Both stay usable on the own connection.
    ASSERT_TRUE(mine.Append());
    mine.FieldByName("cod_prod").SetAsString("B2");
    ASSERT_TRUE(mine.Post()) << mine.LastError().toStdString();
    ASSERT_TRUE(mine2.Append());
    // Posted without a value in any field; this is the one row counted at the end of the test.
    ASSERT_TRUE(mine2.Post()) << mine2.LastError().toStdString();

    auto stranger = TestDb::Connection();
    // Shortens the wait for a lock before connecting, so that the refused opens below come back
    // quickly.
    MySqlConnectionTestAccess::SetLockWaitSeconds(*stranger, 1);
    ASSERT_TRUE(stranger->Connect());
    Dataset theirs(*stranger, table_, kProducers);
    // Even an open that does not ask for exclusive use has to wait and is given up.
    EXPECT_FALSE(theirs.Open());
    EXPECT_TRUE(theirs.LastError().contains("Lock wait timeout")) << theirs.LastError().toStdString();
    Dataset theirs2(*stranger, other, kProducers);
    theirs2.SetExclusive(true);
    EXPECT_FALSE(theirs2.Open());

    // Closing one table frees that table alone: theirs opens now and sees the row posted under the
    // lock, while theirs2 stays shut out until mine2 is closed.
    mine.Close();
    ASSERT_TRUE(theirs.Open()) << theirs.LastError().toStdString();
    EXPECT_EQ(Codes(theirs), (QStringList{"A1", "B2"}));
    EXPECT_FALSE(theirs2.Open());  // still held
    mine2.Close();
    ASSERT_TRUE(theirs2.Open()) << theirs2.LastError().toStdString();
    EXPECT_EQ(theirs2.RecordCount(), 1);
}

TEST_F(DatasetTest, ConvertsAssignedTextsAndRefusesAHalfFilledRow)
{
    const QList<DbColumn> cols = {DbColumn::AutoIncrement("num_bolla"), DbColumn::Float("totcalscarto"),
                                  DbColumn::Float("totcalselez1"),      DbColumn::Integer("totpartita"),
                                  DbColumn::DateTime("data_bolla"),     DbColumn::Text("note", 128)};
    ASSERT_TRUE(conn_->CreateTable(table_, cols));
    Dataset t(*conn_, table_, cols);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Append());
    EXPECT_TRUE(t.FieldByName("totcalscarto").SetAsString("1250"));
    EXPECT_TRUE(t.FieldByName("totcalselez1").SetAsString(""));  // empty: null
    // A blank in front of a number is accepted.
    EXPECT_TRUE(t.FieldByName("totpartita").SetAsString(" -12"));
    EXPECT_TRUE(t.FieldByName("data_bolla").SetAsDateTime(QDateTime(QDate(2007, 3, 5), QTime(9, 5))));
    ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
    EXPECT_EQ(t.FieldByName("totcalscarto").AsFloat(), 1250.0);
    EXPECT_EQ(t.FieldByName("totcalscarto").AsString(), "1250");
    EXPECT_TRUE(t.FieldByName("totcalselez1").IsNull());
    EXPECT_EQ(t.FieldByName("totpartita").AsInteger(), -12);
    EXPECT_EQ(t.FieldByName("data_bolla").AsDateTime(), QDateTime(QDate(2007, 3, 5), QTime(9, 5)));
    // The text form is day/month/year with seconds, even when the assigned time had none.
    EXPECT_EQ(t.FieldByName("data_bolla").AsString(), "05/03/2007 09:05:00");
    // left(19) keeps date and time up to the seconds and drops whatever follows.
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT data_bolla FROM %1").arg(table_)).left(19),
              "2007-03-05T09:05:00");
    // arg() replaces %1 and leaves %d, %m and the like for the server. Its answer shows that 5
    // March was not stored as 3 May.
    EXPECT_EQ(
        ServerText(*conn_, QStringLiteral("SELECT DATE_FORMAT(data_bolla, '%d.%m.%Y %H:%i') FROM %1").arg(table_)),
        "05.03.2007 09:05");

    // Not a number: the assignment is refused and the row is not posted.
    ASSERT_TRUE(t.Edit());
    EXPECT_TRUE(t.FieldByName("note").SetAsString("half"));
    // The decimal sign is a point, so the comma is refused.
    EXPECT_FALSE(t.FieldByName("totcalscarto").SetAsString("12,5"));
    EXPECT_EQ(t.LastError(), "'12,5' non è un numero valido");
    EXPECT_FALSE(t.FieldByName("totpartita").SetAsString("12.5"));
    EXPECT_EQ(t.LastError(), "'12.5' non è un numero intero valido");
    // A refused assignment spoils the whole pending row. LastError had moved on to '12.5', but
    // Post reports the first refusal, '12,5', as the cause.
    EXPECT_FALSE(t.Post());
    EXPECT_EQ(t.LastError(), "'12,5' non è un numero valido");
    // The failed Post also drops the row: the state is back to Browse, and the note "half", itself
    // valid, is not stored.
    EXPECT_EQ(t.GetState(), Dataset::State::Browse);
    EXPECT_TRUE(t.FieldByName("note").IsNull());
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE note IS NULL").arg(table_)), "1");
    // The same for a field that does not exist.
    ASSERT_TRUE(t.Edit());
    t.FieldByName("note").SetAsString("half");
    // The invalid field accepts the call and returns false, and the row remembers it: a misspelt
    // name cannot lead to a row saved without that value.
    EXPECT_FALSE(t.FieldByName("totcal99").SetAsString("1"));
    EXPECT_FALSE(t.Post());
    EXPECT_EQ(t.LastError(), table_ + ": campo 'totcal99' non trovato");
    EXPECT_EQ(t.GetState(), Dataset::State::Browse);
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE note IS NULL").arg(table_)), "1");

    // Reading a text field as a number.
    ASSERT_TRUE(t.Edit());
    t.FieldByName("note").SetAsString("abc");
    ASSERT_TRUE(t.Post());
    // Reading cannot be refused, so a text that is no number gives 0 and leaves the reason in
    // LastError.
    EXPECT_EQ(t.FieldByName("note").AsInteger(), 0);
    EXPECT_EQ(t.LastError(), "'abc' non è un numero intero valido");
    EXPECT_EQ(t.FieldByName("totcalscarto").AsInteger(), 1250);
    EXPECT_DOUBLE_EQ(t.FieldByName("totpartita").AsFloat(), -12.0);
}

TEST_F(DatasetTest, ServerErrorOfAPostIsReportedAndTheRowDropped)
{
    // The key is an ordinary integer here, not numbered by the server, so the same number can be
    // assigned twice.
    const QList<DbColumn> cols = {DbColumn::Integer("num_prog").Key(), DbColumn::Text("cod_prog", 100)};
    ASSERT_TRUE(conn_->CreateTable(table_, cols));
    Dataset t(*conn_, table_, cols);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Append());
    t.FieldByName("num_prog").SetAsInteger(3);
    t.FieldByName("cod_prog").SetAsString("3");
    ASSERT_TRUE(t.Post());
    ASSERT_TRUE(t.Append());
    t.FieldByName("num_prog").SetAsInteger(3);
    // The server finds the duplicate at Post. The pending row is dropped, the count stays 1 and
    // the cursor is back on the existing row.
    EXPECT_FALSE(t.Post());
    EXPECT_TRUE(t.LastError().contains("Duplicate entry")) << t.LastError().toStdString();
    EXPECT_EQ(t.GetState(), Dataset::State::Browse);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.FieldByName("cod_prog").AsString(), "3");
    // Found by the key given in the code, edited in place.
    ASSERT_TRUE(t.Locate("num_prog", 3));
    ASSERT_TRUE(t.Edit());
    t.FieldByName("cod_prog").SetAsString("03");
    ASSERT_TRUE(t.Post());
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT cod_prog FROM %1 WHERE num_prog = 3").arg(table_)), "03");
}

TEST_F(DatasetTest, ARowThatAnotherClientDeletedIsNeitherUpdatedNorDeleted)
{
    MakeProducers({{"A1", "Rossi"}, {"B2", "Bianchi"}});
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    // Removed behind the back of t, which read both rows at Open and still holds them.
    ASSERT_EQ(TestDb::Exec(QStringLiteral("DELETE FROM %1 WHERE cod_prod = 'A1'").arg(table_)), "");
    const QString changed = "Riga non trovata o modificata da un altro utente";

    ASSERT_TRUE(t.Locate("cod_prod", "A1"));
    ASSERT_TRUE(t.Edit());
    t.FieldByName("nome_prod").SetAsString("Verdi");
    // Locate and Edit work on the rows already read and succeed. The loss shows at Post, when the
    // server has no such row to update.
    EXPECT_FALSE(t.Post());
    EXPECT_EQ(t.LastError(), changed);
    EXPECT_EQ(t.GetState(), Dataset::State::Browse);
    // The field shows the value read earlier again, not the one that could not be saved.
    EXPECT_EQ(t.FieldByName("nome_prod").AsString(), "Rossi");

    EXPECT_FALSE(t.Delete());
    EXPECT_EQ(t.LastError(), changed);
    // The failed Delete leaves the row in the cursor, so 2 rows are held here against 1 on the
    // server.
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table_)), "1");
}

TEST_F(DatasetTest, TableWithoutKeyIsMatchedOnItsFields)
{
    // Created with plain SQL because the table must have no key. A row can then be identified only
    // by the values it was read with.
    ASSERT_EQ(TestDb::Exec(QStringLiteral("CREATE TABLE %1 (num_prog INT, cod_prog VARCHAR(100), peso DOUBLE) "
                                          "DEFAULT CHARSET=latin1")
                               .arg(table_)),
              "");
    ASSERT_EQ(TestDb::Exec(QStringLiteral("INSERT INTO %1 VALUES (2,'2',0.1),(5,'5',NULL),(2,'2',0.3)").arg(table_)),
              "");
    Dataset t(*conn_, table_);
    ASSERT_TRUE(t.Open()) << t.LastError().toStdString();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.FieldByName("peso").DataType(), DbType::Float);
    // This row has a NULL peso. In SQL "= NULL" is not true for any row, so the match has to treat
    // nulls separately or the Post would find nothing.
    ASSERT_TRUE(t.Locate("num_prog", 5));
    ASSERT_TRUE(t.Edit());
    t.FieldByName("cod_prog").SetAsString("cinque");
    ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT cod_prog FROM %1 WHERE num_prog = 5").arg(table_)), "cinque");
    // Two equal rows: one of them goes.
    ASSERT_TRUE(t.First());
    ASSERT_TRUE(t.Delete()) << t.LastError().toStdString();
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table_)), "2");
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE num_prog = 2").arg(table_)), "1");
}

TEST_F(DatasetTest, EmptiesTheTableAndRespectsReadOnly)
{
    MakeProducers({{"A1", "Rossi"}, {"B2", "Bianchi"}});
    Dataset t(*conn_, table_, kProducers);
    // Set while the table is closed, and taken back further down after Close.
    DatasetTestAccess::SetReadOnly(t, true);
    ASSERT_TRUE(t.Open());
    EXPECT_FALSE(t.CanModify());
    EXPECT_FALSE(t.Edit());
    EXPECT_EQ(t.LastError(), "Archivio in sola lettura: modifica non possibile");
    EXPECT_FALSE(t.Append());
    EXPECT_FALSE(t.Delete());
    // Emptying is refused like the other changes, so the rows are still there for the call below.
    EXPECT_FALSE(t.EmptyTable());
    t.Close();
    DatasetTestAccess::SetReadOnly(t, false);
    // Also on a closed table.
    ASSERT_TRUE(t.EmptyTable()) << t.LastError().toStdString();
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(t.RecordCount(), 0);
    ASSERT_TRUE(t.Append());
    t.FieldByName("cod_prod").SetAsString("C3");
    ASSERT_TRUE(t.Post());
    // On an open table the cursor is emptied along with the server's rows and needs no Refresh.
    ASSERT_TRUE(t.EmptyTable());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table_)), "0");
}

TEST_F(DatasetTest, EditOnAnEmptyTableAppends)
{
    MakeProducers({});
    Dataset t(*conn_, table_, kProducers);
    ASSERT_TRUE(t.Open());
    // With no row to edit, Edit starts a new one, so a caller may edit and post without asking
    // first whether the table is empty.
    ASSERT_TRUE(t.Edit());
    EXPECT_EQ(t.GetState(), Dataset::State::Insert);
    t.FieldByName("cod_prod").SetAsString("N1");
    ASSERT_TRUE(t.Post());
    EXPECT_EQ(t.RecordCount(), 1);
}

TEST_F(DatasetTest, KeepsAWallClockTimeThatTheLocalZoneSkips)
{
    const QList<DbColumn> cols = {DbColumn::AutoIncrement("num_bolla"), DbColumn::DateTime("data_bolla")};
    ASSERT_TRUE(conn_->CreateTable(table_, cols));
    // Locals are destroyed in reverse order. Declared before tz, this object ends after it, so
    // tzset reads the restored zone and later tests run in it.
    struct TzReset {
        ~TzReset() { tzset(); }  // after the zone below is put back
    } reset;
    ScopedEnv tz("TZ", "Europe/Rome");
    tzset();
    // In Rome the clocks went from 02:00 to 03:00 that night, so 02:30 did not exist. If the zone
    // data is not there, the time counts as valid and the test would prove nothing.
    ASSERT_FALSE(QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid()) << "no daylight-saving gap here";
    Dataset t(*conn_, table_, cols);
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Append());
    // Given as text, the time has to pass through as it reads; a detour over local time would
    // shift or lose it.
    ASSERT_TRUE(t.FieldByName("data_bolla").SetAsString("31/03/2024 02:30:00"));
    ASSERT_TRUE(t.Post()) << t.LastError().toStdString();
    EXPECT_EQ(
        ServerText(*conn_, QStringLiteral("SELECT DATE_FORMAT(data_bolla, '%Y-%m-%d %H:%i:%s') FROM %1").arg(table_)),
        "2024-03-31 02:30:00");
    Dataset u(*conn_, table_, cols);
    ASSERT_TRUE(u.Open());
    // Open already stands on the first row, so the field can be read without First.
    EXPECT_EQ(u.FieldByName("data_bolla").AsString(), "31/03/2024 02:30:00");
    // A local QDateTime for this moment would be invalid, so there is no whole value to compare
    // with and the parts are checked instead.
    EXPECT_EQ(u.FieldByName("data_bolla").AsDateTime().date(), QDate(2024, 3, 31));
    EXPECT_EQ(u.FieldByName("data_bolla").AsDateTime().time(), QTime(2, 30));
    // The seconds may be left out of the search text; they count as 00.
    ASSERT_TRUE(u.Locate("data_bolla", "31/03/2024 02:30"));
    // An ordinary time comes back as local time.
    ASSERT_TRUE(u.Edit());
    ASSERT_TRUE(u.FieldByName("data_bolla").SetAsDateTime(QDateTime(QDate(2024, 4, 2), QTime(14, 15))));
    ASSERT_TRUE(u.Post());
    EXPECT_EQ(u.FieldByName("data_bolla").AsDateTime(), QDateTime(QDate(2024, 4, 2), QTime(14, 15)));
    EXPECT_EQ(
        ServerText(*conn_, QStringLiteral("SELECT DATE_FORMAT(data_bolla, '%Y-%m-%d %H:%i:%s') FROM %1").arg(table_)),
        "2024-04-02 14:15:00");
}

TEST_F(DatasetTest, TableReadOnDemandLocatesAsTheWholeTableAndHoldsOneRow)
{
    MakeProducers({{"Ab1", "Rossi"}, {"cd2", "Bianchi"}, {"AB1", "Verdi"}, {"x", "Neri"}, {"", "Vuoto"}});
    QSqlQuery q(conn_->Database());
    // Leaves cod_prod null, which gives the null search below a row of its own beside the one
    // posted with an empty code.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 (nome_prod) VALUES ('Nullo')").arg(table_)));
    Dataset whole(*conn_, table_, kProducers);
    Dataset rows(*conn_, table_, kProducers);
    // Set before Open, which then reads no rows. The cursor is empty until a Locate fetches one.
    rows.SetRowsOnDemand(true);
    ASSERT_TRUE(whole.Open());
    ASSERT_TRUE(rows.Open());
    EXPECT_EQ(rows.RecordCount(), 0);
    EXPECT_TRUE(rows.Eof());
    // CountRows gives the number in the table, five producers and "Nullo", while RecordCount tells
    // what the cursor holds.
    EXPECT_EQ(rows.CountRows(), 6);
    struct Case {
        const char* field;
        QVariant value;
        int options;
    };
    // The cases cover ignored case, partial keys, empty and null values, and numbers given as
    // text. No results are listed: the fully read table is the reference, and the table read on
    // demand has to agree with it.
    const Case cases[] = {
        {"cod_prod", "ab1", Dataset::CaseInsensitive},
        {"cod_prod", "AB1", Dataset::NoLocateOptions},
        {"cod_prod", "aB1", Dataset::NoLocateOptions},
        {"cod_prod", "CD2", Dataset::CaseInsensitive},
        {"cod_prod", "cd", Dataset::CaseInsensitive},
        {"cod_prod", "a", Dataset::CaseInsensitive | Dataset::PartialKey},
        {"cod_prod", "", Dataset::CaseInsensitive},
        {"cod_prod", QVariant(QMetaType::fromType<QString>()), Dataset::NoLocateOptions},
        {"num_prod", "4", Dataset::NoLocateOptions},
        {"num_prod", 2, Dataset::NoLocateOptions},
        {"num_prod", "abc", Dataset::NoLocateOptions},
        {"num_prod", "1", Dataset::PartialKey},
        {"num_prod", 99, Dataset::NoLocateOptions},
    };
    for (const Case& c : cases) {
        whole.First();
        rows.First();
        const bool found = whole.Locate(c.field, c.value, c.options);
        EXPECT_EQ(rows.Locate(c.field, c.value, c.options), found)
            << c.field << " " << c.value.toString().toStdString();
        // A value that cannot be found, even "abc" in a number field, must not count as an error.
        EXPECT_FALSE(rows.Failed()) << rows.LastError().toStdString();
        if (found) {
            EXPECT_EQ(rows.FieldByName("nome_prod").AsString(), whole.FieldByName("nome_prod").AsString())
                << c.field << " " << c.value.toString().toStdString();
        }
        // Whatever was searched before, a found row replaces the one held and does not add to it.
        EXPECT_LE(rows.RecordCount(), 1);
    }
    // Not found: the row held stays.
    ASSERT_TRUE(rows.Locate("num_prod", 2));
    // As with a fully read table, a search without success does not cost the caller the current
    // row.
    EXPECT_FALSE(rows.Locate("cod_prod", "zz"));
    EXPECT_EQ(rows.FieldByName("nome_prod").AsString(), "Bianchi");

    // The row held changed by another client: Refresh reads it again, and no other.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE %1 SET nome_prod = 'BIANCHI' WHERE num_prod = 2").arg(table_)));
    // The held row goes stale when another client writes, and Refresh fetches that row again
    // instead of filling the cursor with the table.
    ASSERT_TRUE(rows.Refresh());
    EXPECT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName("nome_prod").AsString(), "BIANCHI");
    // Edit, append and delete write through as the whole table does; the cursor keeps the one row.
    ASSERT_TRUE(rows.Edit());
    ASSERT_TRUE(rows.FieldByName("nome_prod").SetAsString("Bianco"));
    ASSERT_TRUE(rows.Post()) << rows.LastError().toStdString();
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT nome_prod FROM %1 WHERE num_prod = 2").arg(table_)), "Bianco");
    ASSERT_TRUE(rows.Append());
    ASSERT_TRUE(rows.FieldByName("cod_prod").SetAsString("new"));
    ASSERT_TRUE(rows.Post()) << rows.LastError().toStdString();
    EXPECT_EQ(rows.RecordCount(), 1);
    // Six rows were inserted before, so the server gives 7, and the new row takes the place of the
    // one held.
    EXPECT_EQ(rows.FieldByName("num_prod").AsInteger(), 7);
    ASSERT_TRUE(rows.Locate("cod_prod", "x"));
    ASSERT_TRUE(rows.Delete());
    // 6 rows, one appended and one deleted, make 6 again.
    EXPECT_EQ(rows.CountRows(), 6);
    EXPECT_EQ(ServerText(*conn_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE cod_prod = 'x'").arg(table_)), "0");
}
