/*
 * Checks the padding helpers and the kilogram-to-gram conversion against tables of input and
 * expected text. Each test walks its own table in one loop and shares no state with the other, so
 * rows can be added in any order. Padding results are computed while the table is built, gram
 * results inside the loop.
 */
#include "storage/TextHelpers.h"
#include "storage/WeightText.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, PadLeftPadRightSpacesToZeros)
{
    // The cap of 34 counts the blanks added, not the final width: "x" padded to 40 comes back 35
    // characters long.
    struct Case {
        QString result;
        QString expected;
    } const cases[] = {
        {PadLeft(QStringLiteral("7"), 4), QStringLiteral("   7")},
        {PadLeft(QStringLiteral("12345"), 3), QStringLiteral("12345")},  // never cut
        {PadLeft(QString(), 2), QStringLiteral("  ")},
        {PadLeft(QStringLiteral("x"), 40), QString(34, QLatin1Char(' ')) + QStringLiteral("x")},  // 34 blanks at most
        {PadLeft(QStringLiteral("x"), -1), QStringLiteral("x")},
        {PadRight(QStringLiteral("ab"), 5), QStringLiteral("ab   ")},
        {PadRight(QStringLiteral("abcdef"), 5), QStringLiteral("abcdef")},
        {PadRight(QString(), 40), QString(34, QLatin1Char(' '))},
        {SpacesToZeros(QStringLiteral(" 1 2")), QStringLiteral("0102")},
        {SpacesToZeros(QString()), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);
}

// "0.0025" is exactly 2.5 grams and gives 2, while "0.00251" gives 3, so digits beyond the half
// must still count in the rounding.
TEST(WeightText, KilogramTextsBecomeGramsInExactDecimal)
{
    struct Case {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"12.5", "   12500"},
        {"32.3", "   32300"},  // binary floating point would give 32299.999...
        {"0.0004", "       0"},
        {"0.0005", "       0"},  // a half goes to the even neighbour
        {"0.0015", "       2"},
        {"0.0025", "       2"},
        {"0.00251", "       3"},
        {"1.0035", "    1004"},
        {"  4.9999", "    5000"},  // leading blanks
        {"-1.5", "   -1500"},
        {"-0.0004", "       0"},
        {".5", "     500"},
        {"7.", "    7000"},
        {"123456.789", "123456789"},                                // longer than 8: not cut
        {"99999999999999999999.9995", "100000000000000000000000"},  // odd: the half goes up
        {"1.2.3", "       0"},
        {"12.5 ", "       0"},  // trailing blank: not a number
        {"1,5.0", "       0"},
        {".", "       0"},
        {"1234", "1234"},  // no point: grams, untouched
        {" 12", " 12"},
        {"", ""},
    };
    // The quotes in the message keep leading and trailing blanks visible, as in "12.5 ".
    for (const Case& c : cases)
        EXPECT_EQ(WeightTextToGrams(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected))
            << '"' << c.text << '"';
}

}  // namespace
