/*
 * Checks the text-to-number helpers with a table of calls and expected texts, plus a separate test
 * for IntegerValue, which returns an optional number and reports failure through an error text.
 * Each table row goes through Apply, which picks the helper by name.
 */
#include "storage/NumberHelpers.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* fn;
    QString text;
    // Width for PadZeros, factor for ScaleValue and divisor for DivideValue.
    int number;
    QString result;
};

QString Apply(const Case& c)
{
    const QString fn = QString::fromLatin1(c.fn);
    if (fn == QLatin1String("PadZeros"))
        return PadZeros(c.text, c.number);
    if (fn == QLatin1String("ScaleValue"))
        return ScaleValue(c.text, c.number);
    // Takes any name not matched above, so a further helper needs its own branch before this line.
    return DivideValue(c.text, c.number);
}

TEST(NumberHelpers, Table)
{
    // ScaleValue pads to four places and treats factor 0 as 1. DivideValue cuts whole numbers
    // toward zero, but multiplies a text with a decimal point by 1000 first: 1.5 with divisor 4
    // gives 1500 / 4 = 375. Halves go to the even neighbour, so 62.5 becomes 62 and 187.5 becomes
    // 188.
    const Case cases[] = {
        {"PadZeros", "7", 4, "0007"},
        {"PadZeros", "12345", 4, "12345"},
        {"PadZeros", "", 3, "000"},
        {"ScaleValue", "80", 2, "0160"},
        {"ScaleValue", " 80", 0, "0080"},
        {"ScaleValue", "2500", 5, "12500"},
        {"ScaleValue", "", 2, ""},
        {"ScaleValue", "8a", 2, "0000"},
        {"ScaleValue", "80 ", 2, "0000"},
        {"ScaleValue", "-5", 3, "-015"},
        {"ScaleValue", "-1234", 1, "-1234"},
        {"DivideValue", "160", 2, "80"},
        {"DivideValue", "161", 2, "80"},
        {"DivideValue", "-161", 2, "-80"},
        {"DivideValue", "160", 0, "160"},
        {"DivideValue", "160", -3, "160"},
        {"DivideValue", "", 3, ""},
        {"DivideValue", "12.5", 1, "12500"},
        {"DivideValue", "1.5", 4, "375"},
        {"DivideValue", "0.0625", 1, "62"},
        {"DivideValue", "0.1875", 1, "188"},
        {"DivideValue", "12.5x", 2, "0"},
        {"DivideValue", "abc", 2, "0"},
        {"DivideValue", "  1234.5", 1, "1234500"},
        // Past 1,000,000 g in kilogram mode: exact, no 32-bit overflow.
        {"DivideValue", "2147483.6", 1, "2147483600"},
        {"DivideValue", "32.3", 1, "32300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c), c.result) << c.fn << "(\"" << c.text.toStdString() << "\", " << c.number << ")";
}

TEST(NumberHelpers, IntegerValueGivesTheNumberOrTheConversionError)
{
    // A preset text shows that a successful conversion leaves the error alone.
    QString error = QStringLiteral("untouched");
    EXPECT_EQ(IntegerValue(QStringLiteral(" -12"), &error), -12);
    EXPECT_EQ(error, QStringLiteral("untouched"));
    // A blank in front is accepted, as shown above, but one at the end is not.
    for (const char* text : {"1x0", "12 ", "", "12.5"}) {
        EXPECT_FALSE(IntegerValue(QString::fromLatin1(text), &error).has_value()) << text;
        EXPECT_EQ(error, QStringLiteral("'%1' non è un numero intero valido").arg(QString::fromLatin1(text)));
    }
}

}  // namespace
