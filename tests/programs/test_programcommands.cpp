#include "programs/ProgramCommands.h"
#include "programs/ProgramTexts.h"

#include <gtest/gtest.h>

namespace {

class Commands : public ::testing::Test {
protected:
    // The program of a cleared editor: no bounds, exits and packaging empty, packaging "Alternato".
    void SetUp() override
    {
        for (size_t g = 1; g <= 15; ++g)
            program.PackTypes[g] = QStringLiteral("Alternato");
    }
    QString error;
    TProgramRecord program;
    ProgramCommands commands;
};

TEST_F(Commands, HeaderWithoutMultiplierHasSixteenFourDigitBounds)
{
    for (int i = 0; i < 15; ++i)
        program.GradeWeights[size_t(i)] = 80 + 10 * i;
    program.GradeWeights[15] = 999;
    ASSERT_TRUE(commands.Build(program, 7, 0, &error)) << error.toStdString();
    EXPECT_EQ(commands.Header.size(), 66);
    EXPECT_TRUE(commands.Header.startsWith(QStringLiteral("0700800090")));
    EXPECT_TRUE(commands.Header.endsWith(QStringLiteral("0999")));
    EXPECT_EQ(commands.Header.mid(2 + 4 * 14, 4), QStringLiteral("0220"));
    QString expected = QStringLiteral("07");
    for (int i = 0; i < 15; ++i)
        expected += QStringLiteral("0%1").arg(80 + 10 * i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(commands.Header, expected + QStringLiteral("0999"));
}

TEST_F(Commands, HeaderWithMultiplierTwoHasThreeDigitBounds)
{
    // Shown as 160, 180, ... and 1998 in the editor.
    for (int i = 0; i < 15; ++i)
        program.GradeWeights[size_t(i)] = 80 + 10 * i;
    program.GradeWeights[15] = 999;
    ASSERT_TRUE(commands.Build(program, 7, 2, &error)) << error.toStdString();
    EXPECT_EQ(commands.Header.size(), 50);
    EXPECT_TRUE(commands.Header.startsWith(QStringLiteral("07080090")));
    EXPECT_TRUE(commands.Header.endsWith(QStringLiteral("999")));
    QString expected = QStringLiteral("07");
    for (int i = 0; i < 15; ++i)
        expected += QStringLiteral("%1").arg(80 + 10 * i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(commands.Header, expected + QStringLiteral("999"));
}

TEST_F(Commands, EmptyBoundsGoOutAsZeros)
{
    ASSERT_TRUE(commands.Build(program, 12, 0, &error));
    EXPECT_EQ(commands.Header, QStringLiteral("12") + QString(64, QLatin1Char('0')));
    ASSERT_TRUE(commands.Build(program, 12, 3, &error));
    EXPECT_EQ(commands.Header, QStringLiteral("12") + QString(48, QLatin1Char('0')));
}

TEST_F(Commands, BoundThatDoesNotFitIsRefusedNotCut)
{
    program.GradeWeights[15] = 1000;  // shown 2000 with the multiplier 2
    commands.Header = QStringLiteral("before");
    EXPECT_FALSE(commands.Build(program, 7, 2, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("2000")));
    EXPECT_EQ(commands.Header, QStringLiteral("before"));
}

TEST_F(Commands, ScaledBoundIsHeldWholeAndRefusedOnlyWhenTheLineCannotCarryIt)
{
    // With a multiplier of 10 the upper bound of grade 15 (four characters) holds 12000 whole;
    // 1200 units do not fit the three digits of the F line.
    TProgramRecord r;
    for (auto& w : r.GradeWeights)
        w = 100;
    r.GradeWeights[15] = 1200;
    EXPECT_EQ(ProgramTexts(r, 10).MaxBounds[15], QStringLiteral("12000"));
    EXPECT_FALSE(commands.Build(r, 7, 10, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("PesoCalMax15")));
    EXPECT_EQ(error, QStringLiteral("Il peso 12000 di PesoCalMax15 non entra nel comando F: il programma non è stato "
                                    "trasmesso!"));
    r.GradeWeights[15] = 999;
    EXPECT_TRUE(commands.Build(r, 7, 10, &error));
    EXPECT_TRUE(commands.Header.endsWith(QStringLiteral("999")));
}

TEST_F(Commands, NumberOutsideOneToNinetyNineBuildsNothing)
{
    for (int n : {0, 100, 9999, -1}) {
        EXPECT_FALSE(commands.Build(program, n, 0, &error)) << n;
        EXPECT_TRUE(error.contains(QString::number(n))) << n;
        EXPECT_TRUE(commands.Header.isEmpty());
    }
}

TEST_F(Commands, ExitLineCarriesTheSixteenSlots)
{
    program.GradeExits[3][1] = QStringLiteral("01");
    program.GradeExits[3][2] = QStringLiteral("05");
    ASSERT_TRUE(commands.Build(program, 7, 0, &error));
    EXPECT_EQ(commands.Exits[3], QStringLiteral("030105") + QString(28, QLatin1Char('0')));
    EXPECT_EQ(commands.Exits[3].size(), 34);
    EXPECT_EQ(commands.Exits[15], QStringLiteral("15") + QString(32, QLatin1Char('0')));
}

TEST(PackLine, ByTypeOfTheCombo)
{
    struct Case {
        const char* type;
        const char* weight;
        const char* count;
        const char* payload;
    };
    // After the two-digit grade comes a type digit, 2 for "Numero", 1 for "Peso", 0 for
    // "Alternato", and then the count, or the weight for "Peso". A count of 1234567 is cut to its
    // first six digits, and the blank in "5 0" goes out as a zero. Any other type here gives the
    // grade alone.
    const Case cases[] = {
        {"Numero", "", "12", "02212"},
        {"Peso", "5000", "", "0215000"},
        {"Alternato", "", "1234567", "020123456"},
        {"Peso", "5 0", "", "021500"},
        {"", "5000", "12", "02"},
        {"peso", "5000", "12", "02"},  // compared exactly
        {"Scatola", "5000", "12", "02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramCommands::PackPayload(2, QString::fromLatin1(c.type), QString::fromLatin1(c.weight),
                                               QString::fromLatin1(c.count)),
                  QString::fromLatin1(c.payload))
            << c.type << " " << c.weight << " " << c.count;
}

TEST_F(Commands, PackLineReadsTheGradesPackaging)
{
    program.PackTypes[2] = QStringLiteral("Numero");
    program.PackCounts[2] = QStringLiteral("000012");
    ASSERT_TRUE(commands.Build(program, 7, 0, &error));
    EXPECT_EQ(commands.Packs[2], QStringLiteral("022000012"));
    EXPECT_EQ(commands.Packs[1], QStringLiteral("010000000"));  // as a cleared editor shows it: "Alternato", 000000
}

}  // namespace
