/*
 * Tests the lot archive, a file of fixed-size records in a short layout of 195 bytes and a long
 * one of 257. Both share the first 83 bytes; the long one adds a five-character name before each
 * of the 12 grade totals and ends in CR LF, the mark that layout detection looks for. Most tests
 * put golden bytes in place, set the matching layout in the state, call the archive through the
 * fixture and compare the file or the lot. Records are numbered from 1, so record n starts at (n -
 * 1) times the record size. Writes and deletes go through a temporary file, which is why a failure
 * leaves the old file whole.
 */
#include "storage/LotFile.h"
#include "storage/WeightText.h"

#include "StorageFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral("bolle.dat");
const QString kTemp = QStringLiteral("Bolle.new");

// Ties a golden file to the value LongLotRecords needs for it and to its record size. The size
// follows from the fields: 83 + 12 * 8 + 2 * 8 = 195, and 83 + 12 * 13 + 2 * 8 + 2 = 257.
struct Layout {
    const char* fixture;
    int longRecords;
    int size;
};
const Layout kLayouts[] = {{"lots_short.dat", 0, 195}, {"lots_long.dat", 1, 257}};

// The grade names the long fixture was written with.
const char* const kFixtureNames[] = {"EXTRA", "1A", "1B", "2A", "2B", "3", "4", "5", "S", "Città", "X", "ZZZZZ"};

class LotFile : public StorageTest {
protected:
    LotFile() : StorageTest(kFile) {}
    // Layout and names must be set together: reading a record does not bring the names back, so a
    // long record is rewritten with whatever names the program holds. Grades count from 1 and the
    // name table from 0.
    void Use(const Layout& layout)
    {
        S().LongLotRecords = layout.longRecords;
        for (int k = 1; k <= 12; ++k)
            S().Program.GradeNames[size_t(k)] = QString::fromUtf8(kFixtureNames[k - 1]);
    }
    // Record 1 written from a fresh current lot with the given changes.
    QByteArray WriteFresh(const std::function<void(TLotRecord&)>& fill)
    {
        // With the old file gone, record 1 is the whole file, so the bytes returned are exactly
        // one record. The program's grade names are not reset here.
        QFile::remove(dir.File(kFile));
        Lot() = TLotRecord{};
        fill(Lot());
        EXPECT_TRUE(WriteLotRecord(1));
        return File();
    }
};

TEST_F(LotFile, MissingFileIsCreatedEmptyAndGivesTheShortLayoutAndAnEmptyList)
{
    // Starts from the other layout to show that detection resets a stale flag.
    S().LongLotRecords = 1;
    EXPECT_EQ(DetectLotRecordFormat(), 0);
    EXPECT_EQ(S().LongLotRecords, 0);
    ASSERT_TRUE(dir.Exists(kFile));
    EXPECT_TRUE(File().isEmpty());

    QFile::remove(dir.File(kFile));
    S().Lots.LotCount = 5;
    S().Lots.LotLines = QStringList{QStringLiteral("old")};
    EXPECT_TRUE(LoadLotList());
    EXPECT_EQ(S().Lots.LotCount, 0);
    // The old text stays in LotLines. LotCount, not the length of the list, tells how many lines
    // are valid.
    EXPECT_EQ(S().Lots.LotLines, QStringList{QStringLiteral("old")});
    EXPECT_TRUE(dir.Exists(kFile));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(LotFile, LayoutIsTakenFromTheRecordEndsNotFromAnyCr)
{
    const QByteArray shortFile = Golden("lots_short.dat");
    // In the short file, byte 255 is 195 + 53 + 7: the eighth character of the note in record 2.
    // In a long file the CR of record 1 stands at the same place.
    const QByteArray longFile = Golden("lots_long.dat");
    // The short fixture's second note holds a lone CR, right where a long record would end.
    ASSERT_EQ(shortFile[255], '\r');
    ASSERT_NE(shortFile[256], '\n');
    // A zero-filled record in second place, such as writing beyond the end leaves behind, has no
    // CR LF; the other three record ends still show the long layout.
    const QByteArray skipped = longFile.left(257) + QByteArray(257, '\0') + longFile.mid(257);
    QByteArray damaged = longFile;
    // Replaces the LF of record 1, leaving two of three record ends intact.
    damaged[256] = ' ';
    QByteArray crLfInNote = shortFile + shortFile;  // 1170 bytes, four 257-byte boundaries
    // Turns the lone CR into a full CR LF at the first boundary. One such match among four must
    // not make the file long.
    crLfInNote[255] = '\r';
    crLfInNote[256] = '\n';
    const struct {
        const char* name;
        QByteArray bytes;
        int expected;
    } cases[] = {
        {"short with a lone CR in a note", shortFile, 0},
        {"short, two records", shortFile.left(390), 0},
        {"long", longFile, 1},
        {"long with a trailing fragment", longFile + QByteArray("fragment"), 1},
        {"long with a record left zero", skipped, 1},
        {"long, one record", longFile.left(257), 1},
        {"long with one damaged record end", damaged, 1},
        {"short with a CR LF in a note at one boundary", crLfInNote, 0},
        {"empty", QByteArray(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.bytes);
        EXPECT_EQ(DetectLotRecordFormat(), c.expected);
        EXPECT_EQ(S().LongLotRecords, c.expected);
        // Detection must leave the file's bytes alone.
        EXPECT_EQ(File(), c.bytes);
    }
}

TEST_F(LotFile, GoldenFilesReadAndWriteBackByteForByte)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.fixture);
        const QByteArray golden = Golden(layout.fixture);
        ASSERT_EQ(golden.size(), 3 * layout.size);
        Put(golden);
        Use(layout);
        ASSERT_EQ(DetectLotRecordFormat(), layout.longRecords);

        ASSERT_TRUE(LoadLotList());
        ASSERT_EQ(S().Lots.LotCount, 3);
        // A list line has 55 characters: the record number in 4, date 8, time 5, program 2, lot
        // code 6, producer code 4 and producer name 20, with six single blanks between them.
        EXPECT_EQ(S().Lots.LotLines[0], QStringLiteral("   1 05-03-07 14:07  3 AB     P001 Società Agricola    "));
        EXPECT_EQ(S().Lots.LotLines[1], QStringLiteral("   2 06-03-07  9:05 12 L-0042 0007 Rossi Mario e figli!"));
        EXPECT_EQ(S().Lots.LotLines[2], QStringLiteral("   3 31-12-09 23:59 99") + QString(33, QLatin1Char(' ')));

        TempDir copy;
        // Switches the data folder between read and write so that the lot in memory is the one
        // link between the two files. Record 1 creates the copy, and the next two extend it.
        for (int n = 1; n <= 3; ++n) {
            S().DataDir = dir.Path();
            ASSERT_TRUE(ReadLotRecord(n));
            S().DataDir = copy.Path();
            ASSERT_TRUE(WriteLotRecord(n));
        }
        EXPECT_EQ(copy.Read(kFile), golden);
        EXPECT_FALSE(copy.Exists(kTemp));
        // The copy's folder goes at the end of this pass, so the state must not keep pointing to
        // it.
        S().DataDir = dir.Path();
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(LotFile, ReadKeepsTheFieldsAsStoredAndLeavesTheRestAlone)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.fixture);
        Put(Golden(layout.fixture));
        Use(layout);
        // The record has 12 grade totals. Entry 13 has no field in it and must survive the read.
        Lot().GradeTotals[13] = 13;
        // A long record carries its own name for grade 1, but reading must not put it into the
        // current program.
        S().Program.GradeNames[1] = QStringLiteral("kept");

        ASSERT_TRUE(ReadLotRecord(1));
        EXPECT_EQ(Lot().LotProgramCode, QStringLiteral(" 3"));
        EXPECT_EQ(Lot().LotDate, QStringLiteral("05-03-07"));
        EXPECT_EQ(Lot().LotTime, QStringLiteral("14:07"));
        EXPECT_EQ(Lot().LotDeclaredWeight, QStringLiteral("    1200"));
        EXPECT_EQ(Lot().LotCode, QStringLiteral("AB    "));
        EXPECT_EQ(Lot().LotProducerCode, QStringLiteral("P001"));
        EXPECT_EQ(Lot().LotProducerName, QStringLiteral("Società Agricola    "));
        // The note is 30 bytes wide and the euro sign takes one of them, as in Windows-1252.
        EXPECT_EQ(Lot().LotNote, QStringLiteral("prima raccolta €").leftJustified(30));
        EXPECT_EQ(Lot().GradeTotals[1], 1234);
        EXPECT_FALSE(Lot().GradeTotals[4].has_value());  // a blank field
        EXPECT_EQ(Lot().GradeTotals[12], 700000);
        EXPECT_EQ(Lot().LotBenchRejects, 50000);
        EXPECT_EQ(Lot().LotSortingRejects, 300);
        EXPECT_EQ(Lot().GradeTotals[13], 13);
        EXPECT_EQ(S().Program.GradeNames[1], QStringLiteral("kept"));

        ASSERT_TRUE(ReadLotRecord(2));
        EXPECT_EQ(Lot().LotTime, QStringLiteral(" 9:05"));
        EXPECT_EQ(Lot().LotDeclaredWeight, QStringLiteral("  1250.5"));
        EXPECT_EQ(Lot().LotNote, QStringLiteral("cassa 1\rcassa 2 lone CR").leftJustified(30));
        EXPECT_FALSE(Lot().LotBenchRejects.has_value());

        // Past the end, or before the first record: nothing changes, nothing is shown.
        const TLotRecord before = Lot();
        EXPECT_FALSE(ReadLotRecord(4));
        EXPECT_FALSE(ReadLotRecord(0));
        EXPECT_EQ(Lot().LotNote, before.LotNote);
        EXPECT_EQ(Lot().GradeTotals, before.GradeTotals);
    }
    EXPECT_TRUE(messages.Entries().empty());
}

// Blanks may stand before the digits but not after them, and a letter spoils the whole field. Such
// a field reads as no weight, not as 0 or as its leading digits, and the fields around it still
// read normally.
TEST_F(LotFile, WeightFieldsThatHoldNoWholeNumberReadAsNone)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.fixture);
        QByteArray golden = Golden(layout.fixture);
        const auto grade2 = LotRecordLayout::GradeTotal(2, layout.longRecords != 0);
        const auto bench = LotRecordLayout::BenchRejects(layout.longRecords != 0);
        // Layout positions count from 1 and QByteArray offsets from 0, hence the - 1. The new text
        // is as wide as the field, so nothing behind it moves.
        golden.replace(grade2.position - 1, grade2.width, "12a45678");
        golden.replace(bench.position - 1, bench.width, "1250    ");  // blanks after the digits
        Put(golden);
        Use(layout);
        ASSERT_TRUE(ReadLotRecord(1));
        EXPECT_EQ(Lot().GradeTotals[1], 1234);
        EXPECT_FALSE(Lot().GradeTotals[2].has_value());
        EXPECT_FALSE(Lot().LotBenchRejects.has_value());
        EXPECT_EQ(Lot().LotSortingRejects, 300);
    }
}

TEST_F(LotFile, ListIgnoresATrailingFragment)
{
    const QByteArray golden = Golden("lots_short.dat");
    // 390 bytes are two whole records; 400 leave ten bytes over, which must not count as a third.
    for (const int bytes : {390, 400}) {
        Put(golden.left(bytes));
        ASSERT_TRUE(LoadLotList());
        EXPECT_EQ(S().Lots.LotCount, 2) << bytes;
        EXPECT_GE(S().Lots.LotLines.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(S().Lots.LotLines[i].size(), 55);
    }
}

TEST_F(LotFile, ShortRecordFieldsAreCutAndJustifiedToTheirWidths)
{
    const QByteArray record = WriteFresh([](TLotRecord& lot) {
        lot.LotProgramCode = QStringLiteral("3");
        lot.LotCode = QStringLiteral("AB");
        lot.GradeTotals[1] = 1234;
        lot.GradeTotals[2] = 12500;
        lot.LotDeclaredWeight = QStringLiteral("12.5");
        lot.GradeTotals[13] = 13;
    });
    ASSERT_EQ(record.size(), 195);
    EXPECT_EQ(record.mid(0, 2), " 3");
    EXPECT_EQ(record.mid(23, 6), "AB    ");
    // Totals stand at the right of their eight characters: grade 1 from byte 83, grade 2 from byte
    // 91.
    EXPECT_EQ(record.mid(83, 16), "    1234   12500");
    EXPECT_EQ(record.mid(15, 8), "    12.5");  // the declared weight is never converted
    // Ten unset grades and two unset rejects, 12 * 8 = 96 bytes, are blank. Entry 13 set above
    // appears nowhere.
    EXPECT_EQ(record.mid(99), QByteArray(96, ' '));

    const QByteArray longTexts = WriteFresh([](TLotRecord& lot) {
        lot.LotProgramCode = QStringLiteral("   3");  // as the run-state file gives it
        lot.LotTime = QStringLiteral("14:07:33");
        lot.LotCode = QStringLiteral("ABCDEFGH");
        lot.LotProducerName = QStringLiteral("Azienda Agricola Bianchi");
        lot.LotNote = QString(40, QLatin1Char('n'));
    });
    ASSERT_EQ(longTexts.size(), 195);
    // The blanks in front are dropped before the cut to two characters; cutting first would leave
    // an empty code.
    EXPECT_EQ(longTexts.mid(0, 2), " 3");
    EXPECT_EQ(longTexts.mid(10, 5), "14:07");
    EXPECT_EQ(longTexts.mid(23, 6), "ABCDEF");
    EXPECT_EQ(longTexts.mid(33, 20), "Azienda Agricola Bia");
    EXPECT_EQ(longTexts.mid(53, 30), QByteArray(30, 'n'));
    // An unset total is written as blanks, so it reads back as none and stays distinct from a
    // weight of 0.
    EXPECT_EQ(longTexts.mid(83, 8), QByteArray(8, ' '));
}

// A text with a decimal point is in kilograms and one without is in grams: "12.5" gives 12500,
// while "   50000" stays 50000. A malformed number gives 0, and an empty text gives no weight at
// all.
TEST_F(LotFile, WeightFieldsHoldExactGramsAndKeepTheirWidth)
{
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"1234.567", " 1234567"},  // kilograms above 1,000,000 g, exactly
        {"98765.4321", "98765432"}, {"16777.217", "16777217"}, {"12.5", "   12500"},
        {"0.0005", "       0"},  // a half to the even neighbour
        {"0.0015", "       2"},     {"1.2.3", "       0"},     {"   50000", "   50000"},
        {"", "        "},           {" 12345678", "12345678"},  // the padding goes first
        {"99999999", "99999999"},                               // the largest the field holds
        {"-1234567", "-1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray record = WriteFresh([&](TLotRecord& lot) {
            // A weight text read by the weight-text rule.
            const LotWeight grams = GramsField(WeightTextToGrams(QString::fromLatin1(c.text)));
            // The same weight goes to a grade and to both rejects, so all three fields must follow
            // one format.
            lot.GradeTotals[1] = lot.LotBenchRejects = lot.LotSortingRejects = grams;
        });
        ASSERT_EQ(record.size(), 195);
        EXPECT_EQ(record.mid(83, 8), c.field);
        EXPECT_EQ(record.mid(179, 8), c.field);
        EXPECT_EQ(record.mid(187, 8), c.field);
    }
}

// Eight characters hold -9999999 to 99999999, since a minus sign takes a place. Cutting a wider
// figure would store a different weight, so the whole record is refused with a reason that names
// the field, the grams and the lot.
TEST_F(LotFile, AFigureWiderThanItsFieldIsRefusedAndTheFileIsLeftAsItWas)
{
    const struct {
        const char* what;
        std::function<void(TLotRecord&)> set;
        const char* reason;
    } cases[] = {
        {"grade 1 of nine digits", [](TLotRecord& l) { l.GradeTotals[1] = 123456789; },
         "Il peso di calibro 1 (123456789 g) non entra negli 8 caratteri del suo campo in bolle.dat: la bolla 2 non "
         "è stata archiviata."},
        {"grade 12 beyond 32 bits", [](TLotRecord& l) { l.GradeTotals[12] = 2147483648LL; },
         "Il peso di calibro 12 (2147483648 g) non entra negli 8 caratteri del suo campo in bolle.dat: la bolla 2 "
         "non è stata archiviata."},
        {"bench rejects from 100000.0 kg",
         [](TLotRecord& l) { l.LotBenchRejects = GramsField(WeightTextToGrams(QStringLiteral("100000.0"))); },
         "Il peso di Scarto Banchi (100000000 g) non entra negli 8 caratteri del suo campo in bolle.dat: la bolla 2 "
         "non è stata archiviata."},
        {"sorting rejects below -9999999", [](TLotRecord& l) { l.LotSortingRejects = -12345678; },
         "Il peso di Scarto Selezione (-12345678 g) non entra negli 8 caratteri del suo campo in bolle.dat: la "
         "bolla 2 non è stata archiviata."},
    };
    for (const Layout& layout : kLayouts) {
        Use(layout);
        // Record 1 exists beforehand, so the refused record 2 would have lengthened the file.
        WriteFresh([](TLotRecord& lot) { lot.GradeTotals[1] = 1000; });
        const QByteArray before = File();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(layout.fixture) + ": " + c.what);
            Lot() = TLotRecord{};
            c.set(Lot());
            QString error;
            // Calls the archive directly because the exact text of the reason is compared.
            EXPECT_FALSE(Archive().WriteLotRecord(2, Lot(), S().Program.GradeNames, &error));
            EXPECT_EQ(error, QString::fromUtf8(c.reason));
            EXPECT_EQ(File(), before);
        }
    }
}

TEST_F(LotFile, LongRecordCarriesTheProgramsGradeNames)
{
    S().LongLotRecords = 1;
    S().Program.GradeNames[1] = QStringLiteral("EXTRA LARGE");
    S().Program.GradeNames[2] = QStringLiteral("S");
    S().Program.GradeNames[3] = QStringLiteral("Città");
    const QByteArray record = WriteFresh([](TLotRecord& lot) {
        lot.GradeTotals[1] = 1500;
        lot.GradeTotals[12] = 12;
        lot.LotBenchRejects = 2;
        lot.LotSortingRejects = 3;
    });
    ASSERT_EQ(record.size(), 257);
    // A grade takes 13 bytes in the long layout, five of name and eight of total, so grade k
    // starts at 83 + 13 * (k - 1): 96 for grade 2, 109 for grade 3 and 226 for grade 12. A longer
    // name is cut to five characters.
    EXPECT_EQ(record.mid(83, 13), "EXTRA    1500");
    EXPECT_EQ(record.mid(96, 5), "S    ");
    EXPECT_EQ(record.mid(109, 5), "Citt\xe0");
    // Five blanks for the missing name and six in front of the total make the eleven.
    EXPECT_EQ(record.mid(226, 13), QByteArray(11, ' ') + "12");  // no name for grade 12
    EXPECT_EQ(record.mid(239, 8), "       2");
    EXPECT_EQ(record.mid(247, 8), "       3");
    // Without this ending the file could not be recognised as long at the next detection.
    EXPECT_EQ(record.right(2), "\r\n");
}

TEST_F(LotFile, WritingPastTheEndExtendsTheFileAndKeepsTheRecordsBefore)
{
    const QByteArray longFile = Golden("lots_long.dat");
    Put(longFile);
    Use(kLayouts[1]);
    ASSERT_TRUE(WriteLotRecord(4));
    // 4 * 257 = 1028, with the first three records in the 771 bytes before the new one.
    EXPECT_EQ(File().size(), 1028);
    EXPECT_EQ(File().left(771), longFile);
    EXPECT_EQ(File().right(2), "\r\n");
    ASSERT_TRUE(LoadLotList());
    EXPECT_EQ(S().Lots.LotCount, 4);

    const QByteArray shortFile = Golden("lots_short.dat");
    Put(shortFile);
    Use(kLayouts[0]);
    // The file holds three records, so writing the fifth leaves a gap of one record at 585 to 779.
    // It is filled with zero bytes and counts in the list, which keeps the numbers of later
    // records tied to their position.
    ASSERT_TRUE(WriteLotRecord(5));
    ASSERT_EQ(File().size(), 975);
    EXPECT_EQ(File().left(585), shortFile);
    EXPECT_EQ(File().mid(585, 195), QByteArray(195, '\0'));
    ASSERT_TRUE(LoadLotList());
    EXPECT_EQ(S().Lots.LotCount, 5);
}

TEST_F(LotFile, RewritingARecordKeepsEveryOtherByte)
{
    const QByteArray golden = Golden("lots_short.dat") + QByteArray("frag");
    Put(golden);
    // The record is read first because a write replaces all its fields with those of the current
    // lot.
    ASSERT_TRUE(ReadLotRecord(2));
    Lot().LotNote = QStringLiteral("nuova nota");
    ASSERT_TRUE(WriteLotRecord(2));
    const QByteArray after = File();
    ASSERT_EQ(after.size(), golden.size());
    EXPECT_EQ(after.left(195), golden.left(195));
    // Record 2 starts at byte 195 and its note 53 bytes further on.
    EXPECT_EQ(after.mid(195 + 53, 30), QByteArray("nuova nota").leftJustified(30));
    EXPECT_EQ(after.mid(390), golden.mid(390));
}

TEST_F(LotFile, DeleteMovesTheLaterRecordsDownUnchanged)
{
    for (const Layout& layout : kLayouts) {
        const QByteArray golden = Golden(layout.fixture);
        const int s = layout.size;
        Use(layout);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(testing::Message() << layout.fixture << " record " << n);
            Put(golden + QByteArray("frag"));
            ASSERT_TRUE(DeleteLotRecord(n));
            // For n = 2 in the short layout this keeps bytes 0 to 194 and goes on from byte 390.
            // The later records take lower numbers, and the four odd bytes at the end move along
            // with them.
            EXPECT_EQ(File(), golden.left((n - 1) * s) + golden.mid(n * s) + QByteArray("frag"));
            EXPECT_FALSE(dir.Exists(kTemp));
            ASSERT_TRUE(LoadLotList());
            EXPECT_EQ(S().Lots.LotCount, 2);
        }
        // A record that does not exist: nothing changes.
        Put(golden);
        EXPECT_FALSE(DeleteLotRecord(4));
        EXPECT_FALSE(DeleteLotRecord(0));
        EXPECT_EQ(File(), golden);

        // The only record: the file goes, and the next list creates it empty.
        Put(golden.left(s));
        ASSERT_TRUE(DeleteLotRecord(1));
        EXPECT_FALSE(dir.Exists(kFile));
        EXPECT_FALSE(dir.Exists(kTemp));
        ASSERT_TRUE(LoadLotList());
        EXPECT_EQ(S().Lots.LotCount, 0);
        EXPECT_TRUE(dir.Exists(kFile));
    }
    EXPECT_TRUE(messages.Entries().empty());
}

// Reading and deleting do not create the file, unlike detection and loading the list. The lot in
// memory stays as it was, and both calls give a reason.
TEST_F(LotFile, MissingFileFailsReadAndDeleteWithAnError)
{
    Lot().LotCode = QStringLiteral("kept");
    EXPECT_FALSE(ReadLotRecord(1));
    EXPECT_EQ(Lot().LotCode, QStringLiteral("kept"));
    EXPECT_FALSE(DeleteLotRecord(1));
    EXPECT_FALSE(dir.Exists(kFile));
    EXPECT_FALSE(dir.Exists(kTemp));
    EXPECT_EQ(int(errors.size()), 2);
}

TEST_F(LotFile, FailedWriteOrDeleteLeavesTheOldFile)
{
    const QByteArray golden = Golden("lots_short.dat");
    Put(golden);
    ASSERT_TRUE(ReadLotRecord(1));

    // No temporary file can be made: the old file stays as it was.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(kTemp));
    EXPECT_FALSE(WriteLotRecord(4));
    EXPECT_FALSE(WriteLotRecord(1));
    EXPECT_FALSE(DeleteLotRecord(2));
    EXPECT_EQ(File(), golden);
    EXPECT_EQ(int(errors.size()), 3);
    // The obstacle must go, or the write below would fail for the wrong reason.
    ASSERT_TRUE(QDir(dir.Path()).rmdir(kTemp));

    // A folder where the file should be.
    errors.clear();
    ASSERT_TRUE(QFile::remove(dir.File(kFile)));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(kFile));
    EXPECT_FALSE(WriteLotRecord(1));
    EXPECT_FALSE(LoadLotList());
    // The return value is the same as for a short file, so the failure shows in the third reason
    // alone.
    EXPECT_EQ(DetectLotRecordFormat(), 0);
    EXPECT_EQ(int(errors.size()), 3);
    EXPECT_FALSE(dir.Exists(kTemp));

    // A data folder whose parent is a regular file.
    errors.clear();
    ASSERT_TRUE(dir.Write(QStringLiteral("plain"), "x"));
    S().DataDir = dir.File(QStringLiteral("plain/sub"));
    S().Lots.LotCount = 7;
    EXPECT_FALSE(WriteLotRecord(1));
    EXPECT_FALSE(LoadLotList());
    // A failed load still resets the count, so lots listed from an earlier folder are not taken
    // for those of this one.
    EXPECT_EQ(S().Lots.LotCount, 0);
    EXPECT_EQ(int(errors.size()), 2);
}

}  // namespace
