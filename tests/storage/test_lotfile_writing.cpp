// Writing bolle.dat respects the file it finds: a read-only file, a symbolic link, another spelling.
#include "storage/LotFile.h"

#include "StorageFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The tests prepare bolle.dat on disk, set the shared current lot with NewLot, run the storage
// calls and then look at the bytes, the folder and the collected errors.
class LotFileWriting : public StorageTest {
protected:
    LotFileWriting() : StorageTest(QStringLiteral("bolle.dat")) {}
    // n short records, record k holding lot code Lk.
    static QByteArray Records(int n)
    {
        QByteArray bytes;
        for (int k = 1; k <= n; ++k) {
            // A short record is 195 bytes, with the lot code starting at offset 23. The two
            // replaced bytes keep that length only while k has one digit: "L10" would make the
            // record 196 bytes and shift those after it.
            QByteArray r(195, ' ');
            r.replace(23, 2, "L" + QByteArray::number(k));
            bytes += r;
        }
        return bytes;
    }
    void NewLot(const QString& code)
    {
        // The whole lot is reset first, so nothing from an earlier reading reaches the record
        // written next.
        Lot() = TLotRecord{};
        Lot().LotCode = code;
        Lot().GradeTotals[1] = 1234;
    }
    // The owner, group and other bits.
    static QFileDevice::Permissions Mode(const QString& path) { return QFileInfo(path).permissions() & 0x7077; }
    QStringList Entries(const QString& folder) const
    {
        // Hidden and system entries are listed too, so that a leftover temporary file or a
        // dangling link would show up. Sorting by name gives a fixed order to compare with.
        return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(LotFileWriting, ReadOnlyFileIsRefusedWithAMessageAndLeftAsItIs)
{
    Put(Records(2));
    const QString path = dir.File(QStringLiteral("bolle.dat"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    NewLot(QStringLiteral("NEW"));

    // With two records in the file, these three calls cover overwriting a record, appending one
    // and deleting one.
    EXPECT_FALSE(WriteLotRecord(1));
    EXPECT_FALSE(WriteLotRecord(3));
    EXPECT_FALSE(DeleteLotRecord(1));
    EXPECT_EQ(File(), Records(2));
    EXPECT_EQ(Mode(path), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QStringList reasons = errors;
    // One message for each refused call. The size is asserted first because an empty list would
    // pass the loop below without checking anything.
    ASSERT_EQ(reasons.size(), 3);
    for (const QString& e : reasons)
        EXPECT_EQ(e, QStringLiteral("Il file %1 è di sola lettura: non è stato modificato.").arg(path));
    EXPECT_EQ(Entries(dir.Path()), QStringList{QStringLiteral("bolle.dat")});  // no temporary file left

    // The only record of a read-only archive is not deleted with the file either.
    Put(Records(1));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    // Deleting the last remaining record is a case apart, because nothing is left to write back;
    // it must meet the same refusal.
    EXPECT_FALSE(DeleteLotRecord(1));
    EXPECT_EQ(File(), Records(1));
}

TEST_F(LotFileWriting, WriteKeepsThePermissionsOfTheFile)
{
    Put(Records(1));
    const QString path = dir.File(QStringLiteral("bolle.dat"));
    // Group may read and others have no access, a mode unlike the usual default for new files, so
    // a replacement created with default permissions would be noticed.
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, mode));
    NewLot(QStringLiteral("NEW"));
    ASSERT_TRUE(WriteLotRecord(2));
    EXPECT_EQ(Mode(path), mode);
    // The existing record plus the appended one: 2 * 195 = 390.
    EXPECT_EQ(File().size(), 390);
}

TEST_F(LotFileWriting, SymbolicLinkIsReplacedAtItsTargetInTheTargetsFolder)
{
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("archive")));
    const QString target = dir.File(QStringLiteral("archive/lots.dat"));
    ASSERT_TRUE(dir.Write(QStringLiteral("archive/lots.dat"), Records(2)));
    const QString link = dir.File(QStringLiteral("bolle.dat"));
    // The target sits in a subfolder under another name, so a write that replaced the link itself,
    // or put its temporary file beside the link, can be told from a correct one.
    ASSERT_TRUE(QFile::link(target, link));

    NewLot(QStringLiteral("NEW"));
    ASSERT_TRUE(WriteLotRecord(3));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    const QByteArray after = dir.Read(QStringLiteral("archive/lots.dat"));
    ASSERT_EQ(after.size(), 3 * 195);
    EXPECT_EQ(after.left(390), Records(2));
    // The third record starts at 390 and its lot code at 413. "NEW" is padded with spaces to the
    // six characters of the field, and a later reading returns it with the padding.
    EXPECT_EQ(after.mid(390 + 23, 6), "NEW   ");
    // Both folders are checked, since a temporary file could be left beside the target or beside
    // the link.
    EXPECT_EQ(Entries(dir.File(QStringLiteral("archive"))), QStringList{QStringLiteral("lots.dat")});
    EXPECT_EQ(Entries(dir.Path()), QStringList{QStringLiteral("bolle.dat")});

    ASSERT_TRUE(LoadLotList());
    EXPECT_EQ(S().Lots.LotCount, 3);
    ASSERT_TRUE(ReadLotRecord(3));
    EXPECT_EQ(Lot().LotCode, QStringLiteral("NEW   "));

    // Deleting moves the later records down by one, so deleting number 1 three times empties the
    // archive: 3, 2, 1, 0 records.
    ASSERT_TRUE(DeleteLotRecord(1));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(dir.Read(QStringLiteral("archive/lots.dat")).size(), 2 * 195);
    ASSERT_TRUE(DeleteLotRecord(1));
    ASSERT_TRUE(DeleteLotRecord(1));  // the last one: the target is emptied, the link kept
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(dir.Read(QStringLiteral("archive/lots.dat")).isEmpty());
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(LotFileWriting, ReadOnlyTargetOfALinkIsRefused)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("lots.dat"), Records(1)));
    const QString target = dir.File(QStringLiteral("lots.dat"));
    // The permissions are set on the target, because it is the target's mode that decides whether
    // a write through the link is refused.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner));
    ASSERT_TRUE(QFile::link(target, dir.File(QStringLiteral("bolle.dat"))));
    NewLot(QStringLiteral("NEW"));
    EXPECT_FALSE(WriteLotRecord(1));
    EXPECT_EQ(dir.Read(QStringLiteral("lots.dat")), Records(1));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(LotFileWriting, FileNamedInAnotherCaseIsTheOneUsed)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("Bolle.dat"), Records(2)));
    EXPECT_EQ(LotFilePath(), dir.File(QStringLiteral("Bolle.dat")));
    // 0 is the format found for 195-byte records.
    EXPECT_EQ(DetectLotRecordFormat(), 0);
    ASSERT_TRUE(LoadLotList());
    EXPECT_EQ(S().Lots.LotCount, 2);
    ASSERT_TRUE(ReadLotRecord(2));
    EXPECT_EQ(Lot().LotCode, QStringLiteral("L2    "));

    NewLot(QStringLiteral("NEW"));
    // Two records, plus the appended one, less the first, leave two: L2 moves to offset 0 and NEW
    // to 195. The file keeps its spelling, with no second file created beside it.
    ASSERT_TRUE(WriteLotRecord(3));
    ASSERT_TRUE(DeleteLotRecord(1));
    EXPECT_EQ(Entries(dir.Path()), QStringList{QStringLiteral("Bolle.dat")});
    const QByteArray after = dir.Read(QStringLiteral("Bolle.dat"));
    ASSERT_EQ(after.size(), 2 * 195);
    EXPECT_EQ(after.mid(23, 2), "L2");
    EXPECT_EQ(after.mid(195 + 23, 3), "NEW");

    // With both spellings present the exact one wins.
    ASSERT_TRUE(dir.Write(QStringLiteral("bolle.dat"), QByteArray()));
    EXPECT_EQ(LotFilePath(), dir.File(QStringLiteral("bolle.dat")));
}

TEST_F(LotFileWriting, MissingFileIsCreatedUnderItsLowerCaseName)
{
    // Asking for the path of a missing archive yields the name a first write will use.
    EXPECT_EQ(LotFilePath(), dir.File(QStringLiteral("bolle.dat")));
    NewLot(QStringLiteral("NEW"));
    ASSERT_TRUE(WriteLotRecord(1));
    EXPECT_EQ(Entries(dir.Path()), QStringList{QStringLiteral("bolle.dat")});
    // A new archive gets one record in the short layout.
    EXPECT_EQ(File().size(), 195);
}

}  // namespace
