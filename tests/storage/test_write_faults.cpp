// The file writers under a write that fails half-way (a disk that fills): the old file stays whole,
// byte for byte, the failure is reported with the file's name, and no temporary file is left.
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "storage/CostFile.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(WriteFaults, AWriteCutShortLeavesTheOldFileWhole)
{
    TempDir dir;
    const QString path = dir.File(QStringLiteral("c31.cst"));
    // 224 bytes, 24 of record and 200 of tail, so a truncated file and a partly overwritten one
    // would both differ from it.
    const QByteArray old = QByteArray("10  1000 2  2000 3  3000") + QByteArray(200, 'k');  // record and what follows
    TCostRecord costs;
    for (int k = 1; k <= 3; ++k) {
        costs.CostPersons[size_t(k)] = QString::number(k + 4);
        costs.CostLireHour[size_t(k)] = QString::number(9000 + k);
    }
    const struct {
        const char* name;
        std::function<bool(QString*)> write;
    } cases[] = {
        {"whole file",
         [&](QString* e) { return ReplaceFile(path, QByteArray(400, 'n'), path + QStringLiteral(".new"), e); }},
        {"start of the file", [&](QString* e) { return WriteFileStart(path, QByteArray(300, 's'), false, e); }},
        {"cost record", [&](QString* e) { return SaveCostSettings(dir.Path(), costs, false, e); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded before the limit is set, as these 224 bytes would not fit under it either, and
        // again each round so that no case inherits another's result.
        ASSERT_TRUE(dir.Write(QStringLiteral("c31.cst"), old));
        QString error;
        bool written = true;
        {
            // The limit holds for the whole process, so this block ends it before the checks and
            // the next seeding. At 12 bytes it is far below the 400 and 300 that the first two
            // cases write.
            FileSizeLimit limit(12);
            ASSERT_TRUE(limit.Active());
            written = c.write(&error);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(dir.Read(QStringLiteral("c31.cst")), old);
        // The message must name the target, even in the case that hands over a separate ".new"
        // path.
        EXPECT_EQ(error, QStringLiteral("Impossibile scrivere il file %1").arg(path));
        EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("c31.cst")});
    }
}

TEST(WriteFaults, TheStartOfAFileIsWrittenAndWhatFollowsItKept)
{
    TempDir dir;
    const QString path = dir.File(QStringLiteral("c31.cfg"));
    ASSERT_TRUE(dir.Write(QStringLiteral("c31.cfg"), "0123456789"));
    QString error;
    // Three bytes replace "012"; the seven from offset 3 on must stay.
    ASSERT_TRUE(WriteFileStart(path, "abc", false, &error)) << error.toStdString();
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cfg")), QByteArray("abc3456789"));
    // Twelve bytes over the ten now present: nothing old remains and the file grows.
    ASSERT_TRUE(WriteFileStart(path, "ABCDEFGHIJKL", false, &error));
    EXPECT_EQ(dir.Read(QStringLiteral("c31.cfg")), QByteArray("ABCDEFGHIJKL"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("c31.cfg")});
    // A missing file is created only when asked.
    EXPECT_FALSE(WriteFileStart(dir.File(QStringLiteral("none")), "x", false, &error));
    // The failure is in opening, so the text says "aprire" where a write cut short says
    // "scrivere".
    EXPECT_EQ(error, QStringLiteral("Impossibile aprire il file %1").arg(dir.File(QStringLiteral("none"))));
    EXPECT_TRUE(WriteFileStart(dir.File(QStringLiteral("made")), "x", true, &error));
    EXPECT_EQ(dir.Read(QStringLiteral("made")), QByteArray("x"));
}

}  // namespace
