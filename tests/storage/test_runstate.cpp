/*
 * Saves the run state to a file of 21 text lines and loads it again, through the shared state that
 * Run() and Lot() give access to. The lines hold, in this order, lot number, program number,
 * producer code and name, lot code, note, declared weight, sorting rejects, bench rejects and the
 * totals of grades 1 to 12. Weights are optional numbers, and FigureTexts remembers the text each
 * was read or shown as, so that an unchanged weight is written back with the same characters.
 * Saving goes through a neighbouring .new file.
 */
#include "storage/RunStateFile.h"

#include "StorageFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral("qz7.tmp");

class RunState : public StorageTest {
protected:
    RunState() : StorageTest(kFile) {}
    TRunState& Run() { return S().Run; }
    // Splits at LF only, so each line still carries its CR and the expected values include it. The
    // piece after the last LF is dropped; it is empty as long as the file ends with a line end.
    // Indexes start at 0, which puts the total of grade k at 8 + k.
    QList<QByteArray> Lines() const
    {
        QList<QByteArray> lines = File().split('\n');
        lines.removeLast();
        return lines;
    }
    // The fields that give the golden file.
    void FillGoldenFields()
    {
        Run().RunLotNumber = 12;
        Run().RunProgramNumber = 3;
        // This text has no line of its own: a load fills the field from the program number line
        // instead.
        Lot().LotProgramCode = QStringLiteral("not written");
        Lot().LotProducerCode = QStringLiteral("P001");
        Lot().LotProducerName = QStringLiteral("Società Agricola");
        Lot().LotCode = QStringLiteral("AB");
        // The lone CR belongs to the note. A line ends at LF, so the note stays one line and comes
        // back with the CR inside.
        Lot().LotNote = QStringLiteral("nota € cassa 1\rcassa 2");
        Lot().LotDeclaredWeight = QStringLiteral("1250.5");
        // Weights from a kilogram display keep the padding the display gave them; the others are
        // written as their digits.
        Lot().LotSortingRejects = 12500;
        Run().FigureTexts[RunStateFigures::kSortingRejects] = QStringLiteral("   12500");
        Lot().LotBenchRejects = 300;
        Lot().GradeTotals[1] = 1250;
        Run().FigureTexts[size_t(RunStateFigures::Grade(1))] = QStringLiteral("    1250");
        Lot().GradeTotals[2] = 0;
        // No weight is written as an empty line, which a load tells apart from the 0 of grade 2.
        Lot().GradeTotals[3] = std::nullopt;
        Lot().GradeTotals[4] = 1234567;
        Run().FigureTexts[size_t(RunStateFigures::Grade(4))] = QStringLiteral(" 1234567");
        for (int k = 5; k <= 12; ++k)
            Lot().GradeTotals[size_t(k)] = 7;
        // Grade 13 has no line in the file.
        Lot().GradeTotals[13] = 13;
    }
};

TEST_F(RunState, SaveWritesTheTwentyOneLinesByteForByte)
{
    FillGoldenFields();
    ASSERT_TRUE(SaveRunState());
    EXPECT_EQ(File(), Golden("qz7_saved.tmp"));
    EXPECT_FALSE(dir.Exists(kFile + QStringLiteral(".new")));

    // An existing file is replaced as a whole.
    Put(QByteArray(1000, 'x'));
    ASSERT_TRUE(SaveRunState());
    EXPECT_EQ(File(), Golden("qz7_saved.tmp"));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RunState, ProgramNumberAbove99IsWrittenAsZero)
{
    // The number takes four characters, blanks on the left. 99 is the last one written as itself;
    // 100 already gives the line of program 0.
    const struct {
        int number;
        const char* line;
    } cases[] = {{0, "   0"}, {3, "   3"}, {99, "  99"}, {100, "   0"}, {9999, "   0"}};
    for (const auto& c : cases) {
        Run().RunProgramNumber = c.number;
        ASSERT_TRUE(SaveRunState());
        EXPECT_EQ(Lines()[1], QByteArray(c.line) + '\r') << c.number;
    }
}

TEST_F(RunState, LoadGivesBackEveryFieldAsTheFileHoldsIt)
{
    Put(Golden("qz7_saved.tmp"));
    // With no line for grade 13, a load must leave this total alone.
    Lot().GradeTotals[13] = 13;
    ASSERT_TRUE(LoadRunState());
    EXPECT_EQ(Run().RunLotNumber, 12);
    EXPECT_EQ(Run().RunProgramNumber, 3);
    EXPECT_EQ(Lot().LotProgramCode, QStringLiteral("   3"));
    EXPECT_EQ(Lot().LotProducerCode, QStringLiteral("P001"));
    EXPECT_EQ(Lot().LotProducerName, QStringLiteral("Società Agricola"));
    EXPECT_EQ(Lot().LotCode, QStringLiteral("AB"));
    EXPECT_EQ(Lot().LotNote, QStringLiteral("nota € cassa 1\rcassa 2"));
    EXPECT_EQ(Lot().LotDeclaredWeight, QStringLiteral("1250.5"));
    EXPECT_EQ(Lot().LotSortingRejects, 12500);
    EXPECT_EQ(Lot().LotBenchRejects, 300);
    EXPECT_EQ(Lot().GradeTotals[1], 1250);
    EXPECT_EQ(Lot().GradeTotals[2], 0);
    EXPECT_FALSE(Lot().GradeTotals[3].has_value());
    EXPECT_EQ(Lot().GradeTotals[4], 1234567);
    EXPECT_EQ(Lot().GradeTotals[12], 7);
    EXPECT_EQ(Lot().GradeTotals[13], 13);
    EXPECT_EQ(Run().FigureTexts[RunStateFigures::kSortingRejects], QStringLiteral("   12500"));
    EXPECT_EQ(Run().FigureTexts[size_t(RunStateFigures::Grade(2))], QStringLiteral("0"));

    // Written back from what was read, the file is the same.
    ASSERT_TRUE(SaveRunState());
    EXPECT_EQ(File(), Golden("qz7_saved.tmp"));
}

// A missing file is reported as false, though without a message, and an empty one as true. Neither
// touches the state, unlike a file with some bytes but too few lines, which clears the fields it
// lacks.
TEST_F(RunState, MissingOrEmptyFileChangesNothing)
{
    Run().RunLotNumber = 5;
    Lot().LotCode = QStringLiteral("kept");
    EXPECT_FALSE(LoadRunState());
    EXPECT_FALSE(dir.Exists(kFile));

    Put(QByteArray());
    EXPECT_TRUE(LoadRunState());
    EXPECT_EQ(Run().RunLotNumber, 5);
    EXPECT_EQ(Lot().LotCode, QStringLiteral("kept"));
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(RunState, ShortFilesEmptyTheMissingFields)
{
    const QByteArray golden = Golden("qz7_saved.tmp");
    const struct {
        const char* name;
        QByteArray bytes;
        bool result;
        int lotNumber;
        const char* code;
        LotWeight lastTotal;
    } cases[] = {
        {"last line without its end", golden.left(golden.size() - 2), false, 12, "AB", std::nullopt},
        {"five lines", golden.left(golden.indexOf("nota")), true, 12, "AB", std::nullopt},
        {"one line without its end", "  12", false, 0, "", std::nullopt},
        {"lot number not a number", "12a\r\n", true, 0, "", std::nullopt},
        {"lines beyond 21", golden + "extra\r\nmore", true, 12, "AB", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Old values are put in first, so that a field the file lacks has to be cleared and not
        // merely skipped.
        Run().RunProgramNumber = 77;
        Lot().LotNote = QStringLiteral("old");
        Lot().GradeTotals[12] = 999;
        Put(c.bytes);
        EXPECT_EQ(LoadRunState(), c.result);
        EXPECT_EQ(Run().RunLotNumber, c.lotNumber);
        EXPECT_EQ(Lot().LotCode, QString::fromLatin1(c.code));
        EXPECT_EQ(Lot().GradeTotals[12], c.lastTotal);
    }
    // Five lines: the program number, the note and everything after it are gone.
    Put(golden.left(golden.indexOf("nota")));
    EXPECT_TRUE(LoadRunState());
    EXPECT_EQ(Run().RunProgramNumber, 3);
    EXPECT_EQ(Lot().LotNote, QString());
    EXPECT_FALSE(Lot().GradeTotals[1].has_value());
}

TEST_F(RunState, LongTextsKeepEveryLineEnd)
{
    // A file of 250 bytes is read whole.
    Lot().LotProducerName = QString(100, QLatin1Char('p'));
    Lot().LotNote = QString(98, QLatin1Char('n'));
    Lot().GradeTotals[12] = 12;
    ASSERT_TRUE(SaveRunState());
    // Lot and program number take 6 bytes each with their line ends, the producer name 102, the
    // note 100 and the total of 12 takes 4. The other 16 lines are empty at 2 bytes each: 12 + 202
    // + 4 + 32 = 250.
    EXPECT_EQ(File().size(), 250);
    // Clears the record, so the values checked next can only come from the file.
    Lot() = TLotRecord{};
    ASSERT_TRUE(LoadRunState());
    EXPECT_EQ(Lot().LotNote, QString(98, QLatin1Char('n')));
    EXPECT_EQ(Lot().GradeTotals[12], 12);

    // A text that would leave no room for its line end in 255 characters is cut instead.
    Lot().LotNote = QString(300, QLatin1Char('n'));
    Lot().GradeTotals[12] = 12;
    ASSERT_TRUE(SaveRunState());
    ASSERT_EQ(Lines().size(), 21);
    EXPECT_EQ(Lines()[5].size(), 254);  // 253 characters and the CR
    ASSERT_TRUE(LoadRunState());
    EXPECT_EQ(Lot().LotNote, QString(253, QLatin1Char('n')));
    EXPECT_EQ(Lot().GradeTotals[12], 12);
}

TEST_F(RunState, WeightLinesKeepTheirTextWhileItReadsAsTheWeight)
{
    // A line that holds no whole number is no weight, and is written back as it was while the
    // weight is still none; a weight that changed is written as its digits.
    QByteArray file = "   1\r\n   3\r\nP\r\nN\r\nL\r\n\r\n100\r\n  0040\r\n12x45\r\n";
    for (int k = 1; k <= 12; ++k)
        file += QByteArray::number(k) + "\r\n";
    Put(file);
    ASSERT_TRUE(LoadRunState());
    // The remembered text "  0040" still reads as 40, so the save below repeats its blanks and
    // zeros.
    EXPECT_EQ(Lot().LotSortingRejects, 40);
    EXPECT_FALSE(Lot().LotBenchRejects.has_value());
    EXPECT_EQ(Run().FigureTexts[RunStateFigures::kBenchRejects], QStringLiteral("12x45"));
    ASSERT_TRUE(SaveRunState());
    EXPECT_EQ(File(), file);

    Lot().LotSortingRejects = 41;
    // Zero is a weight and none is not: this line becomes 0, while the reset total of grade 12
    // becomes an empty line. Both drop the remembered text, because it no longer reads as the
    // weight.
    Lot().LotBenchRejects = 0;
    Lot().GradeTotals[12].reset();
    ASSERT_TRUE(SaveRunState());
    EXPECT_EQ(Lines()[7], QByteArray("41\r"));
    EXPECT_EQ(Lines()[8], QByteArray("0\r"));
    EXPECT_EQ(Lines()[20], QByteArray("\r"));
    // Grade 11 was not changed and keeps its text.
    EXPECT_EQ(Lines()[19], QByteArray("11\r"));
}

TEST_F(RunState, LinesEndedByLfAloneAreRead)
{
    Put("  4\n 12\nP9\r\nNome\n");
    EXPECT_TRUE(LoadRunState());
    EXPECT_EQ(Run().RunLotNumber, 4);
    EXPECT_EQ(Run().RunProgramNumber, 12);
    EXPECT_EQ(Lot().LotProgramCode, QStringLiteral(" 12"));
    EXPECT_EQ(Lot().LotProducerCode, QStringLiteral("P9"));
    EXPECT_EQ(Lot().LotProducerName, QStringLiteral("Nome"));
}

TEST_F(RunState, FailedSaveLeavesTheOldFile)
{
    const QByteArray golden = Golden("qz7_saved.tmp");
    Put(golden);
    Run().RunLotNumber = 99;

    // No temporary file can be made.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(kFile + QStringLiteral(".new")));
    EXPECT_FALSE(SaveRunState());
    EXPECT_EQ(File(), golden);
    EXPECT_EQ(int(errors.size()), 1);

    // A folder where the file should be: no save, and no load either.
    errors.clear();
    ASSERT_TRUE(QDir(dir.Path()).rmdir(kFile + QStringLiteral(".new")));
    ASSERT_TRUE(QFile::remove(dir.File(kFile)));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(kFile));
    EXPECT_FALSE(SaveRunState());
    EXPECT_FALSE(LoadRunState());
    // A load that cannot read its file leaves the state as it was.
    EXPECT_EQ(Run().RunLotNumber, 99);
    // One error from the save and one from the load.
    EXPECT_EQ(int(errors.size()), 2);
    // The temporary file must not stay behind when it cannot take the place of the real one.
    EXPECT_FALSE(dir.Exists(kFile + QStringLiteral(".new")));

    // A data folder whose parent is a regular file.
    errors.clear();
    ASSERT_TRUE(dir.Write(QStringLiteral("plain"), "x"));
    S().DataDir = dir.File(QStringLiteral("plain/sub"));
    EXPECT_FALSE(SaveRunState());
    EXPECT_EQ(int(errors.size()), 1);
}

}  // namespace
