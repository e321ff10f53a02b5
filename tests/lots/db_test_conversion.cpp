// The conversion of bolle.dat into the table bolle and the emptying of the archive tables, on the
// throwaway MariaDB, through the whole console and through the conversion alone.
#include "FormControl.h"
#include "MySqlLotsFixture.h"
#include "TMainTestAccess.h"
#include "lots/LotConversion.h"
#include "lots/TNewBolla.h"
#include "lots/TNewProduttore.h"
#include "platform/Ansi.h"
#include "platform/Dataset.h"
#include "platform/MySqlConnection.h"
#include "storage/ArchiveTables.h"
#include "storage/LotFile.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

std::string S(const QString& s)
{
    return s.toStdString();
}

// The texts go into the record as written here: dates are day-month-year with two year digits,
// hours may be padded with a blank, and the declared weight is right-aligned or empty. The
// conversion has to read the padded and empty ones as well as the full ones.
struct FixtureLot {
    const char* program;
    const char* date;
    const char* time;
    const char* declared;
    const char* code;
    const char* producer;
    const char* name;
    const char* note;
    int base;  // grade k holds base * k + k grams
};

// Producer codes and names with quotes, a semicolon and SQL words; "new1" is "NEW1" in other letters.
const FixtureLot kLots[] = {
    {"03", "05-03-07", " 9:05", "    1500", "A1", "P1", "ROSSI", "prima bolla", 100},
    {" 3", "31-12-26", "23:59", "", "B2", "NEW1", "Nuovo Uno", "", 2000},
    {"07", "01-01-00", "00:00", "  250000", "C'3", "new1", "altro nome", "it's; DROP TABLE bolle", 7},
    {"03", "29-02-24", "12:30", "       0", "D4", "Q'X", "D'Amico; --", "100%", 99999},
    {"03", "15-06-25", " 7:01", "      12", "", "", "", "", 0},
};
constexpr int kCount = int(std::size(kLots));

qint64 Grade(const FixtureLot& l, int k)
{
    // Lot 1 has 303 grams in grade 3 (100 * 3 + 3). Adding k keeps the grades of lot 5, whose base
    // is 0, distinct and above zero. Grades 13 to 15 stay empty. The cast makes the product
    // 64-bit.
    return k <= 12 ? qint64(l.base) * k + k : 0;
}

// bolle.dat in the layout given, from the fixture lots; grade 7 of lot 2 eight blanks.
void WriteFixture(const QString& folder, bool longRecords, int count = kCount)
{
    const LotArchiveFile file(folder, longRecords);
    std::array<QString, 16> names;
    // These names differ on purpose from the G1 to G15 that StartConsole puts in the lot form: the
    // nomcal columns are expected to hold the form's names, so an N in the table would show that
    // they came from here.
    for (int k = 1; k <= 15; ++k)
        names[size_t(k)] = QStringLiteral("N%1").arg(k);
    for (int n = 1; n <= count; ++n) {
        const FixtureLot& l = kLots[(n - 1) % kCount];
        TLotRecord lot;
        lot.LotProgramCode = QString::fromLatin1(l.program);
        lot.LotDate = QString::fromLatin1(l.date);
        lot.LotTime = QString::fromLatin1(l.time);
        lot.LotDeclaredWeight = QString::fromLatin1(l.declared);
        lot.LotCode = QString::fromLatin1(l.code);
        lot.LotProducerCode = QString::fromLatin1(l.producer);
        lot.LotProducerName = QString::fromLatin1(l.name);
        lot.LotNote = QString::fromLatin1(l.note);
        for (int k = 1; k <= 12; ++k)
            lot.GradeTotals[size_t(k)] = Grade(l, k);
        lot.LotBenchRejects = 10 + n;
        lot.LotSortingRejects = 20 + n;
        QString error;
        ASSERT_TRUE(file.WriteLotRecord(n, lot, names, &error)) << S(error);
    }
    // Eight blanks in the grade-7 field of lot 2.
    QFile f(file.Path());
    // ReadWrite keeps the records already written. Field positions count from 1, hence the - 1
    // below, and one RecordSize() skips record 1. The count must be at least 2 for this record to
    // exist.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const auto field = LotRecordLayout::GradeTotal(7, longRecords);
    ASSERT_TRUE(f.seek(file.RecordSize() + field.position - 1));
    ASSERT_EQ(f.write(QByteArray(field.width, ' ')), field.width);
}

// A field of the file's record n replaced by the text.
void Patch(const QString& folder, bool longRecords, int n, LotRecordLayout::Field field, const QByteArray& text)
{
    const LotArchiveFile file(folder, longRecords);
    QFile f(file.Path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // n counts from 1, so record 3 starts after two whole records. The text is padded with blanks
    // but not cut: one longer than field.width would run past the field and fail the check.
    ASSERT_TRUE(f.seek(qint64(n - 1) * file.RecordSize() + field.position - 1));
    ASSERT_EQ(f.write(text.leftJustified(field.width, ' ')), field.width);
}

void AddProducers()
{
    // Exec is expected to give back an empty text on success. The numbers 1 to 4 are taken here,
    // so the first producer a conversion adds becomes 5. P1 is also the producer of lot 1 and must
    // not be added again.
    ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO produttori (num_prod, cod_prod, nome_prod) VALUES "
                                            "(1, 'P1', 'ROSSI'), (2, 'P2', 'BIANCHI'), (3, 'P3', 'VERDI'), "
                                            "(4, 'P4', 'NERI')"))),
              "");
}

void PrepareTables()
{
    // A fatal failure in a called function ends just that function, so the macro is needed to stop
    // here before inserting into tables that may not exist.
    ASSERT_NO_FATAL_FAILURE(FreshArchiveTables());
    AddProducers();
}

// The parameter chooses the record layout of bolle.dat, true for long records, and every TEST_P of
// this class runs once with either.
class Conversion : public MySqlLotsFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MySqlLotsFixture::SetUp());
        AddProducers();
    }
    void StartConsole()
    {
        // Rows that a test needs beforehand go in through TestDb before this call: from here on
        // the console's session holds the table locks, and the tests read through Db().
        Start();
        ASSERT_TRUE(main->Archives().Tablebolle && main->Archives().Tablebolle->Active());
        for (int k = 1; k <= 15; ++k)
            Control<QLabel>(*forms->NewBolla, QStringLiteral("NomeCal%1").arg(k))
                ->setText(QStringLiteral("G%1").arg(k));
        // Drops whatever starting the console showed, so that the tests count the conversion's
        // messages alone.
        messages.Clear();
    }
    // A number column of lot n, exactly (a double shown as text may be in exponent form).
    qint64 Number(int lot, const QString& column) { return qint64(Value(lot, column).toDouble()); }
    int Producers(const QString& where = QStringLiteral("1"))
    {
        return FirstValue(Db(), QStringLiteral("SELECT COUNT(*) FROM produttori WHERE ") + where).toInt();
    }
    bool Long() const { return GetParam(); }
};

TEST_P(Conversion, OneRowPerRecordWithTheSameTotalsAndEachProducerAddedOnce)
{
    WriteFixture(dir.Path(), Long());
    // A row of lot 2 already there is overwritten; a row above the file's lots is left alone.
    ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla, totcal1) VALUES "
                                            "(2, 'OLD', 5), (9, 'ABOVE', 9)"))),
              "");
    const QByteArray file = dir.Read(QStringLiteral("bolle.dat"));
    StartConsole();
    // The console must have taken the file for the layout written; with the other one the fields
    // would be read at the wrong places.
    ASSERT_EQ(TMainTestAccess::State(*main).LongLotRecords, Long());

    // The second pass converts into tables that already hold the lots: it must overwrite the five
    // rows, leave the sixth, lot 9, as it is and add no producer twice.
    for (int pass = 1; pass <= 2; ++pass) {
        TMainTestAccess::ConvertLotArchiveToDatabase(*main);
        EXPECT_EQ(messages.Entries().size(), 0u) << pass;
        EXPECT_EQ(Rows(), kCount + 1) << pass;
        for (int n = 1; n <= kCount; ++n) {
            const FixtureLot& l = kLots[n - 1];
            qint64 worked = 0;
            for (int k = 1; k <= 15; ++k) {
                // Blanks read as 0. Without them lot 2 would hold 2001 * 7 = 14007 in grade 7, so
                // its total is 2001 * 78 - 14007 = 142071.
                const qint64 expected = n == 2 && k == 7 ? 0 : Grade(l, k);
                worked += expected;
                EXPECT_EQ(Number(n, NumberedColumn("totcal", k)), expected) << n << " grade " << k;
                EXPECT_EQ(S(Value(n, NumberedColumn("nomcal", k))), "G" + std::to_string(k));
            }
            EXPECT_EQ(Number(n, QStringLiteral("totale")), worked) << n;
            EXPECT_EQ(Number(n, QStringLiteral("totcalscarto")), 10 + n);
            EXPECT_EQ(Number(n, QStringLiteral("totcalselez1")), 20 + n);
            EXPECT_EQ(Number(n, QStringLiteral("totcalselez2")), 0);
            EXPECT_EQ(Number(n, QStringLiteral("totpartita")), QByteArray(l.declared).trimmed().toLongLong());
            EXPECT_EQ(S(Value(n, QStringLiteral("codice_bolla"))), l.code);
            // Lot 3 keeps the spelling new1 from the file even though the producer table has it as
            // NEW1.
            EXPECT_EQ(S(Value(n, QStringLiteral("cod_prod"))), l.producer);
            EXPECT_EQ(S(Value(n, QStringLiteral("note"))), l.note);
            EXPECT_EQ(S(Value(n, QStringLiteral("cod_program"))), l.program);
        }
        // The file has the day first: 05-03-07 becomes 5 March 2007, and the year 00 becomes 2000.
        EXPECT_EQ(S(Value(1, QStringLiteral("DATE_FORMAT(data_bolla, '%Y-%m-%d %H:%i:%s')"))), "2007-03-05 09:05:00");
        EXPECT_EQ(S(Value(3, QStringLiteral("DATE_FORMAT(data_bolla, '%Y-%m-%d %H:%i:%s')"))), "2000-01-01 00:00:00");
        EXPECT_EQ(S(Value(4, QStringLiteral("DATE_FORMAT(data_bolla, '%Y-%m-%d %H:%i:%s')"))), "2024-02-29 12:30:00");
        EXPECT_EQ(S(Value(9, QStringLiteral("codice_bolla"))), "ABOVE");

        // NEW1 once (new1 is the same producer), Q'X once, no producer without a code.
        EXPECT_EQ(Producers(), 6) << pass;
        EXPECT_EQ(Producers(QStringLiteral("cod_prod = 'NEW1'")), 1);
        // The first lot with the code gives the name, so "altro nome" of lot 3 must not replace
        // it.
        EXPECT_EQ(S(FirstValue(Db(), QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'NEW1'"))),
                  "Nuovo Uno");
        EXPECT_EQ(S(FirstValue(Db(), QStringLiteral("SELECT nome_prod FROM produttori WHERE cod_prod = 'Q''X'"))),
                  "D'Amico; --");
        EXPECT_EQ(Producers(QStringLiteral("cod_prod = ''")), 0);
    }
    // The file is left as it was; the lot form and the current lot hold the last lot.
    EXPECT_EQ(dir.Read(QStringLiteral("bolle.dat")), file);
    TNewBolla& form = *forms->NewBolla;
    EXPECT_EQ(Control<QDateEdit>(form, "DataBolla")->date(), QDate(2025, 6, 15));
    EXPECT_EQ(Control<QTimeEdit>(form, "TimeBolla")->time(), QTime(7, 1));
    EXPECT_EQ(S(Control<QLineEdit>(form, "TotalePart")->text()), "12");
    EXPECT_EQ(TMainTestAccess::State(*main).Lot.GradeTotals[13], 0);
    // The producer form as the last added producer left it: 5 was shown for NEW1, 6 for Q'X.
    EXPECT_EQ(S(forms->NewProduttore->Producer().Number), "6");
    EXPECT_EQ(S(forms->NewProduttore->Producer().Code), "Q'X");
    // The console's own tables see the converted rows.
    EXPECT_EQ(main->Archives().Tablebolle->CountRows(), kCount + 1);
    EXPECT_EQ(main->Archives().tableprod->RecordCount(), 6);
}

TEST_P(Conversion, ARecordThatDoesNotReadStopsTheConversionThereAndSaysSo)
{
    WriteFixture(dir.Path(), Long());
    // The letter among the digits makes the grade-4 field of lot 3 unreadable, and the message
    // must quote the text as it stands in the file.
    Patch(dir.Path(), Long(), 3, LotRecordLayout::GradeTotal(4, Long()), "12a45678");
    StartConsole();
    TMainTestAccess::ConvertLotArchiveToDatabase(*main);
    // A field that does not read keeps the lots before it, unlike a database error, which in the
    // next test undoes them all.
    EXPECT_EQ(Rows(), 2);
    EXPECT_NE(S(Value(2, QStringLiteral("codice_bolla"))), "<none>");
    EXPECT_EQ(S(Value(3, QStringLiteral("codice_bolla"))), "<none>");
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    const QString told = messages.Texts(MessageKind::Error)[0];
    EXPECT_TRUE(told.startsWith(QStringLiteral("Conversione interrotta alla bolla N: 3: '12a45678'"))) << S(told);
    EXPECT_TRUE(told.contains(QStringLiteral("da 1 a 2"))) << S(told);
}

TEST_P(Conversion, ADatabaseThatRefusesALotHalfWayKeepsNothingAndSaysSo)
{
    WriteFixture(dir.Path(), Long());
    // The trigger refuses the insert of lot 4 and lets the others pass, so the failure comes in
    // the middle of the file.
    ASSERT_EQ(S(TestDb::Exec(QStringLiteral("CREATE TRIGGER refuse_lot_4 BEFORE INSERT ON bolle FOR EACH ROW "
                                            "IF NEW.num_bolla = 4 THEN SIGNAL SQLSTATE '45000' SET "
                                            "MESSAGE_TEXT = 'disco pieno'; END IF"))),
              "");
    StartConsole();
    TMainTestAccess::ConvertLotArchiveToDatabase(*main);
    // Lots 1 to 3 must not stay, nor the producer NEW1 that came with lot 2: the producers are
    // back at the four of AddProducers.
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Producers(), 4);
    ASSERT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    const QString told = messages.Texts(MessageKind::Error)[0];
    EXPECT_TRUE(told.contains(QStringLiteral("disco pieno"))) << S(told);
    EXPECT_TRUE(told.contains(QStringLiteral("Nessuna bolla è stata convertita"))) << S(told);
    // The tables are still there for the next try (the console's connection holds their locks).
    QSqlQuery drop(Db());
    ASSERT_TRUE(drop.exec(QStringLiteral("DROP TRIGGER refuse_lot_4")));
    messages.Clear();
    TMainTestAccess::ConvertLotArchiveToDatabase(*main);
    EXPECT_EQ(messages.Entries().size(), 0u);
    EXPECT_EQ(Rows(), kCount);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, Conversion, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Long" : "Short"; });

TEST(LotConversionAlone, AConnectionLostHalfWayLeavesTheTablesAsTheyWere)
{
    ASSERT_TRUE(TestDb::Available());
    PrepareTables();
    TempDir folder;
    // The fixture's lots over and over, 1000 records.
    WriteFixture(folder.Path(), false);
    const QByteArray five = folder.Read(QStringLiteral("bolle.dat"));
    // The five records repeated 200 times become 1000 separate lots, since a record's place in the
    // file, and not its contents, gives the lot number.
    ASSERT_TRUE(folder.Write(QStringLiteral("bolle.dat"), five.repeated(200)));
    // Grade 12 is blanked in no record, unlike grade 7. Each five lots hold 12 * 102106 + 60 =
    // 1225332 grams in it, so the expected sum is 245066400.
    qint64 grade12 = 0;
    for (int n = 1; n <= 1000; ++n)
        grade12 += Grade(kLots[(n - 1) % kCount], 12);
    auto c = TestDb::Connection();
    ASSERT_TRUE(c->Connect()) << S(c->LastError());
    // The id must be asked on the connection the conversion will use, as KILL ends the session
    // with that id.
    const QString id = FirstValue(c->Database(), QStringLiteral("SELECT CONNECTION_ID()"));
    LotConversion::Options options;
    options.AddProducers = true;
    std::vector<int> seen;
    options.Progress = [&](int done, int count) {
        if (done == 0)
            return;  // the file being read
        seen.push_back(done);
        EXPECT_EQ(count, 1000);
        // The session is killed from inside the callback, so the conversion meets the loss at its
        // next use of the connection. No later progress may be reported, which is why seen must
        // end at 2 * kBlock.
        if (done == 2 * LotConversion::kBlock)
            TestDb::Exec(QStringLiteral("KILL ") + id);
    };
    const LotConversion::Result r = LotConversion(LotArchiveFile(folder.Path(), false), *c, options).Run(TLotRecord{});
    EXPECT_FALSE(r.DatabaseError.isEmpty());
    // Two blocks were reported as done, yet the result must count no lot, since none stays in the
    // table.
    EXPECT_EQ(r.Converted, 0);
    EXPECT_EQ(seen.back(), 2 * LotConversion::kBlock);
    auto other = TestDb::Connection();
    ASSERT_TRUE(other->Connect());
    EXPECT_EQ(LotRows(other->Database()), 0);
    // The producers met in the blocks already done must be undone too.
    EXPECT_EQ(FirstValue(other->Database(), QStringLiteral("SELECT COUNT(*) FROM produttori")).toInt(), 4);

    // Run again on a new connection: every lot arrives once.
    auto again = TestDb::Connection();
    ASSERT_TRUE(again->Connect());
    // The old callback would otherwise run again and send KILL with the old id.
    options.Progress = {};
    const LotConversion::Result ok =
        LotConversion(LotArchiveFile(folder.Path(), false), *again, options).Run(TLotRecord{});
    EXPECT_TRUE(ok.Ok()) << S(ok.DatabaseError);
    EXPECT_EQ(ok.Converted, 1000);
    EXPECT_EQ(LotRows(other->Database()), 1000);
    EXPECT_EQ(qint64(FirstValue(other->Database(), QStringLiteral("SELECT SUM(totcal12) FROM bolle")).toDouble()),
              grade12);
}

// --- emptying the tables ---

class EmptyingTables : public MySqlLotsFixture {
protected:
    void SetUp() override
    {
        // The rows go in before Start, whose session then locks the tables. Two lots, four
        // producers and two programs are the counts the test begins with.
        ASSERT_NO_FATAL_FAILURE(MySqlLotsFixture::SetUp());
        AddProducers();
        ASSERT_EQ(
            S(TestDb::Exec(QStringLiteral("INSERT INTO bolle (num_bolla, codice_bolla) VALUES (1, 'A'), (2, 'B')"))),
            "");
        ASSERT_EQ(S(TestDb::Exec(QStringLiteral("INSERT INTO programmi (num_prog, cod_prog, nome_prog) VALUES "
                                                "(1, '01', 'MELE'), (2, '02', 'PERE')"))),
                  "");
        Start();
        EditSettings(*main, [](TMainSettings& s) { s.ProgramsInMySQL = true; });
        messages.Clear();
    }
    // Reads through the console's own connection, which holds the locks. The table name goes into
    // the SQL unquoted, so pass plain names.
    int Count(const char* table)
    {
        return FirstValue(main->Archives().DatabaseBolle->Database(),
                          QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
            .toInt();
    }
};

TEST_F(EmptyingTables, EachTableIsEmptiedOnlyWhenAskedAndAllowed)
{
    const std::vector<QString> none;
    // Producers and programs are refused while lots are stored.
    Trigger("AzzeramentoBolle2");
    Trigger("AzzeramentoBolle3");
    EXPECT_EQ(
        messages.Texts(MessageKind::Information),
        (std::vector<QString>{QStringLiteral("Archivio bolle non vuoto impossibile azzerare archivio Produttori!"),
                              QStringLiteral("Archivio bolle non vuoto impossibile azzerare archivio Programmi!")}));
    // Both refusals must come without a question, so no answer was queued for them.
    EXPECT_EQ(messages.Count(MessageKind::Confirmation), 0);

    // The lots table: refused while a resumed lot is pending, then asked; No keeps it.
    TMainTestAccess::SetResumeLot(*main, true, 1);
    messages.Clear();
    // A Yes is waiting although no question may come: if the console asked, the table would be
    // emptied and the count of 2 below would fail.
    messages.AnswerNext(true);
    Trigger("AzzeramentoBolle1");
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Cancellazione non possibile, Bolla precedente in corso.")}));
    EXPECT_EQ(Count("bolle"), 2);
    TMainTestAccess::SetResumeLot(*main, false, 0);
    messages.Clear();
    messages.AnswerNext(false);
    Trigger("AzzeramentoBolle1");
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
              (std::vector<QString>{QStringLiteral("Cancellare archivio Bolle? non sarà possibile recuperarlo.")}));
    EXPECT_EQ(Count("bolle"), 2);

    messages.Clear();
    messages.AnswerNext(true);
    Trigger("AzzeramentoBolle1");
    EXPECT_EQ(Count("bolle"), 0);
    EXPECT_EQ(Count("produttori"), 4);
    EXPECT_EQ(Count("programmi"), 2);
    EXPECT_EQ(main->Archives().Tablebolle->RecordCount(), 0);
    EXPECT_EQ(messages.Texts(MessageKind::Information), none);

    // Now the producers and the programs may go, each after its own question.
    messages.Clear();
    // The answers are used in order: the first trigger gets No and keeps the producers, the second
    // gets Yes and empties them. That is why the same question is expected twice.
    messages.AnswerNext(false);
    messages.AnswerNext(true);
    Trigger("AzzeramentoBolle2");
    Trigger("AzzeramentoBolle2");
    EXPECT_EQ(
        messages.Texts(MessageKind::Confirmation),
        (std::vector<QString>{QStringLiteral("Cancellare archivio Produttori? non sarà possibile recuperarlo."),
                              QStringLiteral("Cancellare archivio Produttori? non sarà possibile recuperarlo.")}));
    EXPECT_EQ(Count("produttori"), 0);
    EXPECT_EQ(Count("programmi"), 2);
    // The producer list held in memory must be emptied along with the table.
    EXPECT_EQ(TMainTestAccess::State(*main).Producers.ProducerCount, 0);

    messages.Clear();
    messages.AnswerNext(true);
    Trigger("AzzeramentoBolle3");
    EXPECT_EQ(messages.Texts(MessageKind::Confirmation),
              (std::vector<QString>{QStringLiteral("Cancellare archivio Programmi? non sarà possibile recuperarlo.")}));
    EXPECT_EQ(Count("programmi"), 0);
    EXPECT_EQ(messages.Count(MessageKind::Error), 0);
}

}  // namespace
