/*
 * Runs the program file through saving, loading, listing and deleting, and compares the results
 * with golden bytes or hand-written text. The [lista] section maps each program number to its
 * name, and a [progN] section holds the grades, exits and packaging of that program. A save takes
 * the current program from the shared state and a load puts it back there, with short exit and
 * packaging texts widened by zeros. Names and other texts may be quoted in the file, so several
 * tests check that a load followed by a save loses nothing.
 */
#include "storage/ProgramsFile.h"

#include "StorageFixture.h"
#include "platform/Ansi.h"
#include "storage/TextHelpers.h"

namespace {

// Program 3 of the golden file, as the current program holds it before a save.
TProgramRecord Peaches()
{
    TProgramRecord p;
    p.ProgramName = QStringLiteral("PESCHE GIALLE");
    p.GradeWeights[0] = 80;
    // Bounds 1 to 13 rise from 90 to 210 in steps of 10. Bound 0 is set apart from the fifteen
    // grades, which count from 1.
    for (int i = 1; i <= 13; ++i)
        p.GradeWeights[size_t(i)] = 80 + 10 * i;
    p.GradeWeights[14] = 1200;
    p.GradeWeights[15] = 999;
    for (int i = 1; i <= 15; ++i) {
        p.GradeNames[size_t(i)] = QStringLiteral("CAL%1").arg(i);
        p.PackWeights[size_t(i)] = QStringLiteral("005000");
        p.PackCounts[size_t(i)] = QStringLiteral("000012");
        p.PackTypes[size_t(i)] = QStringLiteral("Alternato");
    }
    // Exits are given without leading zeros here, and a load returns them two digits wide, so a
    // loaded program is not equal text for text to this one.
    p.GradeExits[1][1] = QStringLiteral("1");
    p.GradeExits[1][2] = QStringLiteral("5");
    for (int j = 1; j <= 16; ++j)
        p.GradeExits[2][size_t(j)] = QString::number(j);
    p.PackTypes[1] = QStringLiteral("Peso");
    p.PackTypes[2] = QStringLiteral("Numero");
    p.PackTypes[3] = QStringLiteral("Xyz");  // no type key is written for it
    return p;
}

TProgramRecord Apples()
{
    TProgramRecord p;
    p.ProgramName = QStringLiteral("MELE");
    // Each bound needs a value, even if it is 0, because a save refuses a record with an empty
    // one.
    for (auto& w : p.GradeWeights)
        w = 0;
    for (int i = 1; i <= 15; ++i) {
        p.PackWeights[size_t(i)] = QStringLiteral("0");
        p.PackCounts[size_t(i)] = QStringLiteral("0");
    }
    return p;
}

class ProgramsFile : public StorageTest {
protected:
    ProgramsFile() : StorageTest(QStringLiteral("programmi.qz7")) {}
};

TEST_F(ProgramsFile, MissingFileListsNothingLoadsNothingAndIsNotCreated)
{
    // A leftover count shows that listing a missing file resets it to 0 rather than leaving the
    // old list in place.
    S().Programs.ProgramCount = 5;
    LoadProgramList();
    EXPECT_EQ(S().Programs.ProgramCount, 0);
    EXPECT_FALSE(LoadProgramFromFile(3));
    EXPECT_FALSE(dir.Exists(QStringLiteral("programmi.qz7")));
}

TEST_F(ProgramsFile, TwoSavesWriteTheGoldenFileByteForByte)
{
    QString error;
    S().Program = Peaches();
    ASSERT_TRUE(SaveProgramToFile(3, &error)) << error.toStdString();
    S().Program = Apples();
    ASSERT_TRUE(SaveProgramToFile(12, &error)) << error.toStdString();
    EXPECT_EQ(File(), Golden("programs/programmi_3_12.qz7"));

    // Saving the same program again replaces its keys in place.
    S().Program = Peaches();
    ASSERT_TRUE(SaveProgramToFile(3, &error));
    EXPECT_EQ(File(), Golden("programs/programmi_3_12.qz7"));
}

TEST_F(ProgramsFile, ListHoldsTheProgramsInNumberOrderFromEntryOne)
{
    Put(Golden("programs/programmi_3_12.qz7"));
    LoadProgramList();
    const TProgramList& list = S().Programs;
    EXPECT_EQ(list.ProgramCount, 2);
    // Entry 1 is the first one in use, and the entries follow the program numbers, not the
    // positions of the grades or exits.
    EXPECT_EQ(list.ProgramNumbers.value(1), 3);
    EXPECT_EQ(list.ProgramNames.value(1), QStringLiteral("PESCHE GIALLE"));
    EXPECT_EQ(list.ProgramNumbers.value(2), 12);
    EXPECT_EQ(list.ProgramNames.value(2), QStringLiteral("MELE"));
}

TEST_F(ProgramsFile, LoadGivesTheFixedWidthFieldsAndKeepsATypeWithoutKey)
{
    Put(Golden("programs/programmi_3_12.qz7"));
    // Grade 3 has no type key in the golden file, so this value can only come through the load if
    // the load leaves it alone.
    S().Program.PackTypes[3] = QStringLiteral("Numero");
    ASSERT_TRUE(LoadProgramFromFile(3));
    const TProgramRecord& p = S().Program;
    EXPECT_EQ(p.ProgramName, QStringLiteral("PESCHE GIALLE"));
    EXPECT_EQ(p.GradeWeights[0], 80);
    EXPECT_EQ(p.GradeWeights[14], 1200);
    EXPECT_EQ(p.GradeExits[1][1], QStringLiteral("01"));
    EXPECT_EQ(p.GradeExits[1][2], QStringLiteral("05"));
    // Program 3 was saved with two exits for this grade, and the other fourteen come back as 00
    // rather than as empty texts.
    for (int j = 3; j <= 16; ++j)
        EXPECT_EQ(p.GradeExits[1][size_t(j)], QStringLiteral("00")) << j;
    EXPECT_EQ(p.GradeExits[2][16], QStringLiteral("16"));
    EXPECT_EQ(p.PackTypes[1], QStringLiteral("Peso"));
    EXPECT_EQ(p.PackTypes[2], QStringLiteral("Numero"));
    EXPECT_EQ(p.PackTypes[3], QStringLiteral("Numero"));  // kept: no key for grade 3
    EXPECT_EQ(p.PackTypes[4], QStringLiteral("Alternato"));
    EXPECT_EQ(p.PackWeights[1], QStringLiteral("005000"));
}

TEST_F(ProgramsFile, SectionWithoutKeysLoadsTheDefaults)
{
    // The entry in [lista] is enough for the load to succeed, although there is no [prog7] section
    // at all.
    Put("[lista]\r\nprog7=VUOTO\r\n");
    ASSERT_TRUE(LoadProgramFromFile(7));
    const TProgramRecord& p = S().Program;
    EXPECT_EQ(p.GradeWeights[0], 0);
    // The defaults are widened on the left like any short value.
    EXPECT_EQ(p.GradeExits[5][1], QStringLiteral("00"));
    EXPECT_EQ(p.GradeExits[5][16], QStringLiteral("00"));
    EXPECT_EQ(p.PackWeights[5], QStringLiteral("000000"));
    EXPECT_EQ(p.PackCounts[5], QStringLiteral("000000"));
}

TEST_F(ProgramsFile, HandWrittenExitsAndPackagingAreWidenedOnTheLeft)
{
    // An empty piece between commas still holds its place: 5,12,,7 puts 00 in exit 3 and 07 in
    // exit 4. Exits are widened to two characters and packaging values to six.
    Put("[lista]\r\nprog4=MANO\r\n[prog4]\r\nuscite_cal1=5,12,,7\r\npeso_conf1=5000\r\nnum_conf1=12\r\n"
        "peso_conf2=1234567\r\ntipo_conf1=P\r\n");
    ASSERT_TRUE(LoadProgramFromFile(4));
    const TProgramRecord& p = S().Program;
    EXPECT_EQ(p.GradeExits[1][1], QStringLiteral("05"));
    EXPECT_EQ(p.GradeExits[1][2], QStringLiteral("12"));
    EXPECT_EQ(p.GradeExits[1][3], QStringLiteral("00"));
    EXPECT_EQ(p.GradeExits[1][4], QStringLiteral("07"));
    EXPECT_EQ(p.GradeExits[1][5], QStringLiteral("00"));  // no piece
    EXPECT_EQ(p.PackWeights[1], QStringLiteral("005000"));
    EXPECT_EQ(p.PackCounts[1], QStringLiteral("000012"));
    EXPECT_EQ(p.PackWeights[2], QStringLiteral("1234567"));  // a longer value is not cut here
}

TEST_F(ProgramsFile, DeleteRemovesOnlyThatProgram)
{
    Put(Golden("programs/programmi_3_12.qz7"));
    QString error;
    ASSERT_TRUE(DeleteProgramFromFile(3, &error));
    LoadProgramList();
    EXPECT_EQ(S().Programs.ProgramCount, 1);
    EXPECT_EQ(S().Programs.ProgramNumbers.value(1), 12);
    EXPECT_FALSE(File().contains("[prog3]"));
    EXPECT_TRUE(File().contains("[prog12]"));
    EXPECT_TRUE(LoadProgramFromFile(12));

    const QByteArray before = File();
    // Deleting a number that is not in the file counts as success and leaves the bytes as they
    // were.
    EXPECT_TRUE(DeleteProgramFromFile(44, &error));
    EXPECT_EQ(File(), before);
}

TEST_F(ProgramsFile, ProgramWithoutNameOrWithABadBoundIsNotWrittenAtAll)
{
    QString error;
    S().Program = Peaches();
    S().Program.ProgramName.clear();
    EXPECT_FALSE(SaveProgramToFile(3, &error));
    EXPECT_FALSE(error.isEmpty());

    S().Program = Peaches();
    // The missing bound is converted as an empty text, which is why the expected message quotes
    // nothing between its marks.
    S().Program.GradeWeights[9].reset();  // a bound the record has not got
    EXPECT_FALSE(SaveProgramToFile(3, &error));
    EXPECT_EQ(error, QStringLiteral("'' non è un numero intero valido"));
    // Both refusals come before anything is written, so not even an empty file appears.
    EXPECT_FALSE(dir.Exists(QStringLiteral("programmi.qz7")));
}

// Texts that reading would change if they were written as they are: blanks at their ends, quotes
// around them.
TEST_F(ProgramsFile, TextsWithBlanksOrQuotesAtTheirEndsLoadAsTheyWereSaved)
{
    // One pair of outer quotes, single or double, is taken off by a load. Thus four double quotes
    // in a row give a name of two, and the name 'X' survives because its own single quotes stand
    // inside double ones.
    struct Case {
        QByteArray file;
        const char* name;  // Windows-1252
    } const cases[] = {
        {"[lista]\nprog1=\"UVA" + QByteArray(16, '\t') + "\"\npro" + QByteArray(56, '\xa0') + "co)f1=5\n",
         "UVA\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t"},
        {"[lista]\r\nprog1=\"\"\"\"\r\n", "\"\""},  // written bare, it would read as no name
        {"[lista]\r\nprog1=' MELE\xa0'\r\n", " MELE\xa0"},
        {"[lista]\r\nprog1=\"'X'\"\r\n[prog1]\r\nnome_cal1=\" A \"\r\n"
         "uscite_cal1=\"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, \"\r\npeso_conf1=\"12 \"\r\nnum_conf1='\"3\"'\r\n",
         "'X'"},
    };
    for (const Case& c : cases) {
        Put(c.file);
        // A fresh record keeps values of the previous case from passing for loaded ones.
        S().Program = TProgramRecord();
        ASSERT_TRUE(LoadProgramFromFile(1)) << c.name;
        const TProgramRecord loaded = S().Program;
        EXPECT_EQ(loaded.ProgramName, Ansi::Decode(QByteArray(c.name)));
        QString error;
        ASSERT_TRUE(SaveProgramToFile(1, &error)) << error.toStdString();
        const QByteArray saved = File();
        // The save puts the name in double quotes whichever kind the file had, and keeps the text
        // before the entry, including the bare LF of the first case.
        EXPECT_TRUE(saved.startsWith(c.file.left(c.file.indexOf("prog1=")) + "prog1=\"" + c.name + '"')) << c.name;

        S().Program = TProgramRecord();
        ASSERT_TRUE(LoadProgramFromFile(1)) << c.name;
        const TProgramRecord& again = S().Program;
        EXPECT_EQ(again.ProgramName, loaded.ProgramName);
        EXPECT_EQ(again.GradeNames, loaded.GradeNames);
        EXPECT_EQ(again.GradeExits, loaded.GradeExits);
        EXPECT_EQ(again.PackWeights, loaded.PackWeights);
        EXPECT_EQ(again.PackCounts, loaded.PackCounts);
        ASSERT_TRUE(SaveProgramToFile(1, &error)) << error.toStdString();
        // A second round of load and save must give the same bytes, otherwise texts would gain or
        // lose quotes or blanks with each save.
        EXPECT_EQ(File(), saved) << c.name;
    }
    // The state still holds the last case, the one with texts in its grade and packaging keys.
    const TProgramRecord& p = S().Program;
    EXPECT_EQ(p.GradeNames[1], QStringLiteral(" A "));
    // The sixteenth piece is a single blank. It is widened to two characters and not trimmed,
    // which gives a zero and a blank.
    EXPECT_EQ(p.GradeExits[1][16], QStringLiteral("0 "));
    EXPECT_EQ(p.PackWeights[1], QStringLiteral("00012 "));
    // Inner quotes count toward the width of six: three characters from the file need three zeros.
    EXPECT_EQ(p.PackCounts[1], QStringLiteral("000\"3\""));
}

// A name typed with a blank at its end keeps it.
TEST_F(ProgramsFile, NameWithABlankAtItsEndIsSavedInQuotes)
{
    QString error;
    S().Program = Apples();
    S().Program.ProgramName = QStringLiteral("MELE ");
    ASSERT_TRUE(SaveProgramToFile(12, &error)) << error.toStdString();
    EXPECT_TRUE(File().startsWith("[lista]\r\nprog12=\"MELE \"\r\n[prog12]\r\n"));
    // Listing takes the quotes off too, so the list shows the name with its blank.
    LoadProgramList();
    EXPECT_EQ(S().Programs.ProgramNames.value(1), QStringLiteral("MELE "));
}

}  // namespace
