/*
 * Drives AddLog against a log file in the scratch folder and checks the line format, the size
 * limit and the rotation to a dated name. The prefix of date, time and bar takes 22 bytes (10 + 1
 * + 8 + 3), a figure the size checks build on. Where a rotation or a write fails, AddLog still
 * returns normally, and a beep reports the failed rotation alone.
 */
#include "storage/EventLog.h"

#include "StorageFixture.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class EventLog : public StorageTest {
protected:
    EventLog() : StorageTest(QStringLiteral("qz8_6l.log")) {}
    QByteArray Log() const { return File(); }
    // A log of the given size, sparse so the test stays fast.
    void MakeLog(const QString& name, qint64 size) const
    {
        QFile f(dir.File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    // On 5 March 2007 this gives 200703050000.log. The name holds no time of day, so two rotations
    // on one day collide.
    static QString RotatedName()
    {
        return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000.log");
    }
    qint64 Size(const QString& name) const { return QFileInfo(dir.File(name)).size(); }
};

TEST_F(EventLog, LineIsDateTimeBarAndMessageCutTo255)
{
    AddLog(QStringLiteral("Avvio programma caff\u00e8\r\n"));
    const QRegularExpression line(
        QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d \\| Avvio programma caff\\x{e8}\r\n$"));
    EXPECT_TRUE(line.match(QString::fromLatin1(Log())).hasMatch()) << Log().constData();
    EXPECT_TRUE(Log().endsWith("caff\xe8\r\n"));  // Windows-1252

    AddLog(QString(300, QLatin1Char('x')) + QStringLiteral("\r\n"));
    AddLog(QStringLiteral("no line end"));
    AddLog(QStringLiteral("next\r\n"));
    const QList<QByteArray> lines = Log().split('\n');
    // The third part is the empty one after the last line feed.
    ASSERT_EQ(lines.size(), 3);  // the cut line and the line without CR LF run into the next
    // The 255 bytes include the prefix, so 233 of the 300 x remain and the CR LF is cut off. With
    // 33 and 27 bytes from the next two calls the joined line has 315.
    EXPECT_EQ(lines[1].size(), 255 + (22 + 11) + (22 + 5));  // "next\r" up to the split
    EXPECT_TRUE(lines[1].mid(255).contains("no line end"));
    EXPECT_TRUE(lines[1].endsWith("next\r"));
}

TEST_F(EventLog, RotatesAboveTwoMillionBytes)
{
    MakeLog(QStringLiteral("qz8_6l.log"), 2000000);
    AddLog(QStringLiteral("a\r\n"));
    EXPECT_FALSE(dir.Exists(RotatedName()));  // 2,000,000 itself is appended to
    EXPECT_GT(Size(QStringLiteral("qz8_6l.log")), 2000000);

    MakeLog(QStringLiteral("qz8_6l.log"), 2000001);
    AddLog(QStringLiteral("b\r\n"));
    EXPECT_EQ(Size(RotatedName()), 2000001);
    EXPECT_TRUE(Log().endsWith(" | b\r\n"));
    // The new log holds one line of 22 + 3 = 25 bytes.
    EXPECT_LT(Log().size(), 40);
    EXPECT_EQ(messages.Count(MessageKind::Beep), 0);
}

TEST_F(EventLog, SecondRotationOnOneDayBeepsAndLosesNothing)
{
    MakeLog(RotatedName(), 2000001);  // the first rotation of today
    MakeLog(QStringLiteral("qz8_6l.log"), 2000005);
    AddLog(QStringLiteral("c\r\n"));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
    EXPECT_EQ(Size(RotatedName()), 2000001);  // not replaced
    const QByteArray log = Log();
    EXPECT_EQ(log.size(), 2000005 + 22 + 3);  // kept, and the line appended
    EXPECT_TRUE(log.endsWith(" | c\r\n"));
}

TEST_F(EventLog, UnwritableLogReturnsNormally)
{
    SetEventLogFolder(dir.File(QStringLiteral("missing/folder")));
    AddLog(QStringLiteral("lost\r\n"));
    EXPECT_FALSE(dir.Exists(QStringLiteral("missing")));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 0);
}

}  // namespace
