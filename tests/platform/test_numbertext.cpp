/*
 * Runs three text-to-number conversions over tables of texts and expected values; two refuse a bad
 * text with an empty optional, while LeadingNumber answers it with an int.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(NumberText, WholeNumber)
{
    // Leading blanks and a sign pass, a trailing blank does not. The lowest int is written
    // -2147483647 - 1 because the literal 2147483648 does not fit an int.
    struct Case {
        const char* text;
        std::optional<int> expected;
    } const cases[] = {
        {"12", 12},
        {"  12", 12},
        {"-7", -7},
        {"+7", 7},
        {"12 ", std::nullopt},
        {"1a", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1.0", std::nullopt},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WholeNumber(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(NumberText, LeadingNumber)
{
    // Reading stops at the first character that cannot continue the number: "  -3x" gives -3, "-
    // 3" gives 0. Values out of range end at the int limits.
    struct Case {
        const char* text;
        int expected;
    } const cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -3x", -3},
        {"+", 0},
        {"- 3", 0},
        {" 255", 255},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(NumberText, LenientDecimal)
{
    // Digits may be missing on one side of the point, but not on both.
    struct Case {
        const char* text;
        std::optional<double> expected;
    } const cases[] = {
        {"12.5", 12.5},
        {"  -0.25", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"7", 7.0},
        {"12.5 ", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12,5", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LenientDecimal(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
}

}  // namespace
