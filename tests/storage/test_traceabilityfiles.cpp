// The traceability export against real folders: the two files byte for byte, the rows it skips,
// the log lines, what a failed earlier export left, and the numbers of the records already written.
#include "storage/EventLog.h"
#include "storage/TraceabilityFiles.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

// The spacer line: 25 blanks and a line end. It closes each exit's block in the first file and is
// the whole content, once per exit written, of the second.
const QByteArray kBlank = QByteArray(25, ' ') + "\r\n";

// Gives each test two export folders under a scratch root, a separate log folder and a record in
// which all 15 exits are numbered but weigh 0. A test fills the exits it needs with Row, exports
// with Write and then inspects files and log.
class TraceabilityFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEventLogFolder(logDir.Path());
        // Neither folder exists yet, and this one is two levels deep, so the export has to create
        // the whole path.
        first = root.File(QStringLiteral("tracc/uno"));
        second = root.File(QStringLiteral("vk"));
        record.TraceStartTime = QStringLiteral("10:00:00");
        record.TraceEndTime = QStringLiteral("10:05:00");
        record.TraceDuration = QStringLiteral("00:05:00");
        record.TraceBarcode = QStringLiteral("ABC");
        record.TraceProgramName = QStringLiteral("MELE");
        for (int i = 1; i <= 15; ++i) {
            record.TraceExitNumbers[size_t(i)] = QString::number(i);
            // At weight 0 and without a name an exit adds nothing to the files, so only the exits
            // set through Row show up.
            record.TraceExitWeights[size_t(i)] = QStringLiteral("0");
            record.TraceExitPieces[size_t(i)] = QStringLiteral("0");
        }
    }
    void Row(int i, const char* name, const char* weight, const char* pieces)
    {
        record.TraceExitNames[size_t(i)] = QString::fromUtf8(name);
        record.TraceExitWeights[size_t(i)] = QString::fromLatin1(weight);
        record.TraceExitPieces[size_t(i)] = QString::fromLatin1(pieces);
    }
    // The id becomes the base name of both files. The error text is cleared first, so whatever it
    // holds afterwards comes from this call.
    bool Write(const QString& id = QStringLiteral("20260105000001"))
    {
        error.clear();
        return WriteTraceabilityFiles(record, first, second, id, &error);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QStringList Files(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // The log's messages, without the date and time; the empty line a message's own CR LF makes is kept out.
    QList<QByteArray> Log() const
    {
        // Takes what follows the bar on each line and drops the CR that splitting at LF leaves at
        // the end. A line without a bar is no entry and is passed over.
        QList<QByteArray> texts;
        for (const QByteArray& line : logDir.Read(QStringLiteral("qz8_6l.log")).split('\n')) {
            const int bar = line.indexOf(" | ");
            if (bar >= 0)
                texts << line.mid(bar + 3).chopped(1);
        }
        return texts;
    }

    TempDir root;
    TempDir logDir;
    QString first;
    QString second;
    TTraceRecord record;
    QString error;
};

TEST_F(TraceabilityFilesTest, TwoExportedExitsGiveEightLinesAndTwoBlankLinesRenamedWhenComplete)
{
    // Weights above 0 in the first twelve exits are those of 2, 3 and 5, which gives the 3 near
    // the end of each block's first line. The blocks written are those of exits 2, 5 and 7: being
    // counted and being written are separate conditions.
    Row(2, "EXTRA", "3500", "25");
    Row(5, "PRIMA", "1200", "9");
    Row(3, "", "700", "4");        // a weight without a name counts but is not written
    Row(7, "SCARTO", "-40", "1");  // a negative weight is written but does not count
    Row(13, "FUORI", "900", "3");  // beyond the twelve rows of the export
    ASSERT_TRUE(Write()) << error.toStdString();

    // The exact listing also proves that no .cal file, the name used while writing, is left in
    // either folder.
    EXPECT_EQ(Files(first), QStringList{QStringLiteral("20260105000001.dat")});
    EXPECT_EQ(Files(second), QStringList{QStringLiteral("20260105000001.txt")});
    const QByteArray expected = ";;2;;3500;25;10:00:00;10:05:00;00:05:00;0;3;ABC\r\n"
                                "MELE;EXTRA;;;;;;\r\n"
                                "1;;ABC;;;3500;25\r\n" +
                                kBlank +
                                ";;5;;1200;9;10:00:00;10:05:00;00:05:00;0;3;ABC\r\n"
                                "MELE;PRIMA;;;;;;\r\n"
                                "1;;ABC;;;1200;9\r\n" +
                                kBlank +
                                ";;7;;-40;1;10:00:00;10:05:00;00:05:00;0;3;ABC\r\n"
                                "MELE;SCARTO;;;;;;\r\n"
                                "1;;ABC;;;-40;1\r\n" +
                                kBlank;
    EXPECT_EQ(Read(first + "/20260105000001.dat"), expected);
    EXPECT_EQ(Read(second + "/20260105000001.txt"), kBlank + kBlank + kBlank);

    const QList<QByteArray> log = Log();
    // The order matters: first the two folders, then the second and third line of every block,
    // then the closing count. The first line of a block is not logged.
    const QList<QByteArray> expectedLog = {
        "traccia: files" + first.toUtf8(),
        "traccia: files" + second.toUtf8(),
        "traccia: MELE;EXTRA;;;;;;",
        "traccia: 1;;ABC;;;3500;25",
        "traccia: MELE;PRIMA;;;;;;",
        "traccia: 1;;ABC;;;1200;9",
        "traccia: MELE;SCARTO;;;;;;",
        "traccia: 1;;ABC;;;-40;1",
        "traccia: dati calibri scritti nr calib.3",
    };
    EXPECT_EQ(log, expectedLog);
    // Lines B and C are logged with their own line end, then the log's.
    EXPECT_TRUE(logDir.Read(QStringLiteral("qz8_6l.log")).contains("| traccia: MELE;EXTRA;;;;;;\r\n\r\n"));
}

TEST_F(TraceabilityFilesTest, NothingToWriteLogsOnlyAndMakesNoFolder)
{
    const struct {
        const char* name;
        std::vector<std::tuple<int, const char*, const char*>> rows;  // exit, name, weight
    } cases[] = {
        // A negative weight is written only when some exit counts.
        {"no positive weight", {{2, "EXTRA", "0"}, {4, "SCARTO", "-10"}}},
        // Weights that count, but no row that names its grade: no pair of empty files.
        {"no exit named", {{1, "", "4200"}, {2, "", "300"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record = TTraceRecord{};
        SetUp();
        for (const auto& [exit, name, weight] : c.rows)
            Row(exit, name, weight, "1");
        ASSERT_TRUE(Write());
        EXPECT_FALSE(QFileInfo::exists(first));
        EXPECT_FALSE(QFileInfo::exists(second));
        EXPECT_EQ(Log(), QList<QByteArray>{"traccia: no dati calibri"});
        QFile::remove(logDir.File(QStringLiteral("qz8_6l.log")));
    }
}

TEST_F(TraceabilityFilesTest, SeparatorsAndLineEndsInCodesCannotShiftTheFields)
{
    // A semicolon separates fields and a line end separates lines, so both are replaced inside a
    // text: the semicolon by a comma, CR and LF by a blank each. AB;C, CR, LF, D becomes AB,C, two
    // blanks, D.
    record.TraceBarcode = QStringLiteral("AB;C\r\nD");
    record.TraceProgramName = QStringLiteral("MELE;ROSSE");
    Row(1, "EX;TRA", "100", "1");
    ASSERT_TRUE(Write());
    const QList<QByteArray> lines = Read(first + "/20260105000001.dat").split('\n');
    ASSERT_EQ(lines.size(), 5);  // four lines and the empty rest after the last line end
    EXPECT_EQ(lines[0], ";;1;;100;1;10:00:00;10:05:00;00:05:00;0;3;AB,C  D\r");
    EXPECT_EQ(lines[1], "MELE,ROSSE;EX,TRA;;;;;;\r");
    EXPECT_EQ(lines[2], "1;;AB,C  D;;;100;1\r");
    // Eleven separators make 12 fields; the next two lines have 8 and 7. The counts must hold
    // whatever the codes contain.
    EXPECT_EQ(lines[0].count(';'), 11);
    EXPECT_EQ(lines[1].count(';'), 7);
    EXPECT_EQ(lines[2].count(';'), 6);
}

TEST_F(TraceabilityFilesTest, WhatAnEarlierFailedExportLeftIsWrittenOverWhole)
{
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    // A longer .cal left by a failed rename, and a .txt that already has the name: that rename
    // fails and leaves the new .cal, without a failure.
    {
        QFile stale(first + "/20260105000001.cal");
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Far longer than the new content, so old bytes would show at the end if the file were not
        // emptied before writing.
        stale.write(QByteArray(4000, 'x'));
    }
    {
        QFile taken(second + "/20260105000001.txt");
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("ALTRO");
    }
    Row(1, "EXTRA", "100", "1");
    // The export still reports success, although the second file cannot get its final name.
    ASSERT_TRUE(Write()) << error.toStdString();
    EXPECT_EQ(Files(first), QStringList{QStringLiteral("20260105000001.dat")});
    EXPECT_EQ(Read(first + "/20260105000001.dat"),
              ";;1;;100;1;10:00:00;10:05:00;00:05:00;0;3;ABC\r\nMELE;EXTRA;;;;;;\r\n1;;ABC;;;100;1\r\n" + kBlank);
    // The existing .txt is never replaced. The new data stays beside it under the .cal name.
    EXPECT_EQ(Files(second), (QStringList{QStringLiteral("20260105000001.cal"), QStringLiteral("20260105000001.txt")}));
    EXPECT_EQ(Read(second + "/20260105000001.txt"), "ALTRO");
    EXPECT_EQ(Read(second + "/20260105000001.cal"), kBlank);
}

TEST_F(TraceabilityFilesTest, AFolderThatCannotBeMadeFailsWithItsReason)
{
    Row(1, "EXTRA", "100", "1");
    ASSERT_TRUE(root.Write(QStringLiteral("file"), "x"));
    // The first folder would have to lie below a regular file; the second is a drive path, which
    // is refused for its form.
    const struct {
        QString folder;
        const char* reason;
    } cases[] = {
        {root.File(QStringLiteral("file/sotto")), "Impossibile creare la cartella"},
        {QStringLiteral("F:\\"), "in forma Windows"},
    };
    for (const auto& c : cases) {
        second = c.folder;
        EXPECT_FALSE(Write()) << c.reason;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        // Nothing written in the other folder either.
        EXPECT_TRUE(Files(first).isEmpty());
    }
    // Where a backslash is an ordinary character, this name could be created as a folder in the
    // working directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("F:\\")));
}

// Looks for the highest number used on a day, which is the part of a file name after the eight
// digits of the date.
TEST_F(TraceabilityFilesTest, TheHighestNumberOfTheDayIsFoundInEitherFolder)
{
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    const struct {
        const QString* folder;
        const char* name;
    } files[] = {
        {&first, "20260105000003.dat"},  {&first, "20260105000009.cal"}, {&second, "20260105000012.TXT"},
        {&second, "20260104000077.txt"}, {&first, "20260105000100.bak"}, {&first, "2026010500001.dat"},
        {&first, "x20260105000500.dat"},
    };
    for (const auto& f : files) {
        QFile file(*f.folder + QLatin1Char('/') + QLatin1String(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The 12 comes from the second folder, from a file whose extension is in capitals. The 100 has
    // a foreign extension and the 500 a letter before the date, so neither counts.
    EXPECT_EQ(HighestTraceRecordNumber(first, second, QStringLiteral("20260105")), 12);
    EXPECT_EQ(HighestTraceRecordNumber(first, second, QStringLiteral("20260104")), 77);
    // A day without files gives 0.
    EXPECT_EQ(HighestTraceRecordNumber(first, second, QStringLiteral("20260106")), 0);
    // A number of more than six digits counts whole.
    QFile big(first + "/202601051000000.dat");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Read as six digits, the number would come out as 100000 or 0, depending on the end it was
    // cut from.
    EXPECT_EQ(HighestTraceRecordNumber(first, second, QStringLiteral("20260105")), 1000000);
}

}  // namespace
