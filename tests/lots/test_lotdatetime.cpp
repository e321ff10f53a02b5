// A lot's date and time texts read back, as the lot table and the conversion of bolle.dat take them.
#include "lots/LotDateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(LotDateTime, TextsOfTheLotFormAndOfTheTableReadBack)
{
    // A two-digit year is counted from 2000, so 99 gives 2099, while a four-digit year is taken as
    // written. Both separators are read, the hour may have a leading space instead of a zero, and
    // seconds are optional.
    const struct {
        const char* date;
        const char* time;
        QDateTime when;
    } cases[] = {
        {"05-03-07", "14:07", QDateTime(QDate(2007, 3, 5), QTime(14, 7))},
        {"05/03/99", " 9:05", QDateTime(QDate(2099, 3, 5), QTime(9, 5))},  // the years from 2000
        {"05/03/1999", "14:07:33", QDateTime(QDate(1999, 3, 5), QTime(14, 7, 33))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        QString error;
        const auto when = LotDateTime::Read(QString::fromLatin1(c.date), QString::fromLatin1(c.time), &error);
        ASSERT_TRUE(when.has_value()) << error.toStdString();
        EXPECT_EQ(*when, c.when);
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST(LotDateTime, DateOrTimeThatDoesNotReadIsRefusedWithBothTexts)
{
    // In order: a day that its month lacks, an hour past 23, a letter in the month, a dot for the
    // colon, and no text at all.
    const std::pair<const char*, const char*> cases[] = {
        {"31-02-07", "14:07"}, {"05-03-07", "24:00"}, {"05-3a-07", "14:07"}, {"05-03-07", "14.07"}, {"", ""},
    };
    for (const auto& [date, time] : cases) {
        SCOPED_TRACE(std::string(date) + " " + time);
        QString error;
        EXPECT_FALSE(LotDateTime::Read(QString::fromLatin1(date), QString::fromLatin1(time), &error).has_value());
        // The message quotes both texts whichever one is wrong; two empty texts leave just the
        // space between the quotes.
        EXPECT_EQ(error.toStdString(), "'" + std::string(date) + " " + time + "' non è una data e ora valida");
    }
}

}  // namespace
