// A rotation that cannot be made on the day it is due: one beep, and the log goes on.
#include "storage/EventLog.h"

#include "StorageFixture.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class EventLogRotation : public StorageTest {
protected:
    EventLogRotation() : StorageTest(QStringLiteral("qz8_6l.log")) {}
    void MakeLog(const QString& name, qint64 size) const
    {
        QFile f(dir.File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    static QString RotatedName()
    {
        return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000.log");
    }
};

TEST_F(EventLogRotation, AFailedRotationBeepsOnceNotAtEveryLine)
{
    MakeLog(RotatedName(), 2000001);  // today's rotation already made
    MakeLog(QStringLiteral("qz8_6l.log"), 2000005);
    for (int i = 0; i < 5; ++i)
        AddLog(QStringLiteral("riga %1\r\n").arg(i));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 1);
    EXPECT_EQ(File().size(), 2000005 + 5 * (22 + 8));  // every line kept
    EXPECT_EQ(QFileInfo(dir.File(RotatedName())).size(), 2000001);

    // Once the old rotation is moved away, the next line rotates; a later failure beeps again.
    ASSERT_TRUE(QFile::rename(dir.File(RotatedName()), dir.File(QStringLiteral("archivio.log"))));
    AddLog(QStringLiteral("ruota\r\n"));
    EXPECT_EQ(QFileInfo(dir.File(RotatedName())).size(), 2000005 + 5 * 30);
    EXPECT_TRUE(File().endsWith(" | ruota\r\n"));
    MakeLog(QStringLiteral("qz8_6l.log"), 2000005);
    AddLog(QStringLiteral("x\r\n"));
    AddLog(QStringLiteral("y\r\n"));
    EXPECT_EQ(messages.Count(MessageKind::Beep), 2);
}

}  // namespace
