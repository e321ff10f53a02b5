/*
 * Fills the editor's controls and checks the fixed-width lines built from them: a header with the
 * program number and sixteen bounds, then exit and pack lines by grade. A multiplier of 0 gives
 * bounds of four digits taken as shown; the multipliers of 2 and more tried here divide them and
 * give three digits. Build returns false with a reason in its error text when the number or a
 * bound does not fit, and the header then keeps its earlier content.
 */
#include "programs/ProgramCommands.h"
#include "programs/TNewProgram.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.Clear();
        // With the link off, a bound set by a test is not copied into its neighbour.
        editor.LinkBands = false;
    }
    // Lower bounds 1..15 and the upper bound of grade 15, in the editor's display unit.
    void Bounds(const QStringList& sixteen)
    {
        // The list counts from 0: entries 0 to 14 are the lower bounds of grades 1 to 15, and
        // entry 15 is the top. It must hold all sixteen.
        for (int i = 1; i <= 15; ++i)
            editor.PesoCalMin[size_t(i)]->setText(sixteen[i - 1]);
        editor.PesoCalMax[15]->setText(sixteen[15]);
    }
    QString error;
    TNewProgram editor;
    ProgramCommands commands;
};

TEST_F(Commands, HeaderWithoutMultiplierHasSixteenFourDigitBounds)
{
    QStringList b;
    // Keeping the last three characters leaves a blank before two-digit values, " 80" and " 90",
    // and none before "100". The blank has to go out as a zero.
    for (int i = 0; i < 15; ++i)
        b << QStringLiteral(" %1").arg(80 + 10 * i).right(3);
    b << QStringLiteral("999");
    Bounds(b);
    ASSERT_TRUE(commands.Build(editor, 7, 0, &error)) << error.toStdString();
    // Two digits of program number and 16 bounds of 4 make 66.
    EXPECT_EQ(commands.Header.size(), 66);
    EXPECT_TRUE(commands.Header.startsWith(QStringLiteral("0700800090")));
    EXPECT_TRUE(commands.Header.endsWith(QStringLiteral("0999")));
    // Fourteen bounds stand before this one, so it starts at 2 + 56 = 58 and holds the last lower
    // bound, 80 + 140 = 220.
    EXPECT_EQ(commands.Header.mid(2 + 4 * 14, 4), QStringLiteral("0220"));
    QString expected = QStringLiteral("07");
    for (int i = 0; i < 15; ++i)
        expected += QStringLiteral("0%1").arg(80 + 10 * i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(commands.Header, expected + QStringLiteral("0999"));
}

TEST_F(Commands, HeaderWithMultiplierTwoHasThreeDigitBounds)
{
    QStringList b;
    // Shown values are twice the stored ones: 160 / 2 gives 080, and the top of 1998 / 2 gives
    // 999, the largest that three digits hold.
    for (int i = 0; i < 15; ++i)
        b << QString::number(160 + 20 * i);
    b << QStringLiteral("1998");
    Bounds(b);
    ASSERT_TRUE(commands.Build(editor, 7, 2, &error)) << error.toStdString();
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
    ASSERT_TRUE(commands.Build(editor, 12, 0, &error));
    // Sixteen empty bounds give 64 zeros at four digits each, and 48 below at three.
    EXPECT_EQ(commands.Header, QStringLiteral("12") + QString(64, QLatin1Char('0')));
    ASSERT_TRUE(commands.Build(editor, 12, 3, &error));
    EXPECT_EQ(commands.Header, QStringLiteral("12") + QString(48, QLatin1Char('0')));
}

TEST_F(Commands, BoundThatDoesNotFitIsRefusedNotCut)
{
    // 2000 / 2 is 1000, one more than three digits can carry. The error quotes the text as shown,
    // not the divided value.
    editor.PesoCalMax[15]->setText(QStringLiteral("2000"));
    // A marker text: it must still be there after the refusal, so a failed build does not leave a
    // partial header.
    commands.Header = QStringLiteral("before");
    EXPECT_FALSE(commands.Build(editor, 7, 2, &error));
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
    editor.ShowRecord(r, 10);
    EXPECT_EQ(editor.PesoCalMax[15]->text(), QStringLiteral("12000"));
    EXPECT_FALSE(commands.Build(editor, 7, 10, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("PesoCalMax15")));
    r.GradeWeights[15] = 999;
    editor.ShowRecord(r, 10);
    EXPECT_TRUE(commands.Build(editor, 7, 10, &error));
    EXPECT_TRUE(commands.Header.endsWith(QStringLiteral("999")));
}

TEST_F(Commands, NumberOutsideOneToNinetyNineBuildsNothing)
{
    // The number has two digits in the line, so 1 to 99 is the range, and the refused number is
    // quoted in the error.
    for (int n : {0, 100, 9999, -1}) {
        EXPECT_FALSE(commands.Build(editor, n, 0, &error)) << n;
        EXPECT_TRUE(error.contains(QString::number(n))) << n;
        EXPECT_TRUE(commands.Header.isEmpty());
    }
}

TEST_F(Commands, ExitLineCarriesTheSixteenSlots)
{
    editor.Uscita[3][1]->setText(QStringLiteral("01"));
    editor.Uscita[3][2]->setText(QStringLiteral("05"));
    ASSERT_TRUE(commands.Build(editor, 7, 0, &error));
    // Grade 03, then slots 01 and 05, then 14 empty slots of two zeros: 2 + 32 = 34 characters.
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

TEST_F(Commands, PackLineReadsTheGradeControls)
{
    editor.PackCombo[2]->setEditText(QStringLiteral("Numero"));
    editor.Nconf[2]->setText(QStringLiteral("000012"));
    ASSERT_TRUE(commands.Build(editor, 7, 0, &error));
    // Grade 02, type digit 2 and the six characters of the count, joined without separators.
    EXPECT_EQ(commands.Packs[2], QStringLiteral("022000012"));
    EXPECT_EQ(commands.Packs[1], QStringLiteral("010000000"));  // a cleared editor: "Alternato", 000000
}

}  // namespace
