// The automatic end of lot through the simulated unit into a bolle.dat that is read-only, a link
// or spelled in another case.
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"
#include "storage/LotFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class LotFileRoad : public LotRoadFixture {
protected:
    // One stored lot of program 3 in the file at name (relative to the program folder).
    void StoreOneLot(const QString& name)
    {
        TLotRecord lot;
        lot.LotProgramCode = QStringLiteral(" 3");
        lot.LotCode = QStringLiteral("L1");
        for (int k = 1; k <= 15; ++k)
            lot.GradeTotals[size_t(k)] = 1000;
        lot.LotBenchRejects = lot.LotSortingRejects = 0;
        TMainTestAccess::State(*main).Lot = lot;
        ASSERT_TRUE(WriteLotRecord(TMainTestAccess::State(*main), 1));
        TMainTestAccess::State(*main).Lot = TLotRecord{};
        if (name != QLatin1String("bolle.dat")) {
            ASSERT_TRUE(QFile::rename(dir.File(QStringLiteral("bolle.dat")), dir.File(name)));
        }
    }
    void StartWorking()
    {
        Start();
        Working(kProgram, {42});
        messages.Clear();
    }
};

TEST_F(LotFileRoad, ReadOnlyFileIsNotWrittenAndTheUnitIsNotZeroed)
{
    PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
    StoreOneLot(QStringLiteral("bolle.dat"));
    const QString path = dir.File(QStringLiteral("bolle.dat"));
    // Only now, since storing the first lot needs a writable file.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    const QByteArray before = File(QStringLiteral("bolle.dat"));
    StartWorking();
    EndOfLot();
    EXPECT_EQ(File(QStringLiteral("bolle.dat")), before);
    // v1 zeroes the unit's totals. When the lot could not be stored it must not be sent: the 42 is
    // then held by the unit alone.
    EXPECT_EQ(Count("v1"), 0u);
    EXPECT_EQ(sim.Totals()[0], 42);
    const auto errors = messages.Texts(MessageKind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), QStringLiteral("Il file %1 è di sola lettura: non è stato modificato.").arg(path));
}

TEST_F(LotFileRoad, LotIsStoredAtTheTargetOfALinkAndInAFileOfAnotherSpelling)
{
    for (const char* name : {"archive/lots.dat", "Bolle.dat"}) {
        SCOPED_TRACE(name);
        PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
        QDir(dir.Path()).mkdir(QStringLiteral("archive"));
        StoreOneLot(QString::fromLatin1(name));
        if (QFileInfo(dir.File(QString::fromLatin1(name))).path() != dir.Path()) {
            ASSERT_TRUE(QFile::link(dir.File(QString::fromLatin1(name)), dir.File(QStringLiteral("bolle.dat"))));
        }
        StartWorking();
        ASSERT_EQ(TMainTestAccess::State(*main).Lots.LotCount, 1);
        EndOfLot();
        EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
        const QByteArray file = File(QString::fromLatin1(name));
        ASSERT_EQ(file.size(), 2 * kShort);
        EXPECT_EQ(file.mid(kShort + 83, 8).trimmed().toLong(), 42);
        EXPECT_EQ(Count("v1"), 1u);
        // Nothing else appeared beside it.
        const QStringList entries = QDir(dir.Path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_FALSE(entries.contains(QStringLiteral("Bolle.new")));
        EXPECT_EQ(entries.filter(QStringLiteral("olle.dat"), Qt::CaseInsensitive).size(), 1);
        if (QByteArray(name).startsWith("archive")) {
            EXPECT_TRUE(QFileInfo(dir.File(QStringLiteral("bolle.dat"))).isSymLink());
        }

        // The next case on a fresh folder and console.
        forms.reset();
        main.reset();
        for (const QString& e : QDir(dir.Path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(dir.File(e));
        QDir(dir.File(QStringLiteral("archive"))).removeRecursively();
        main = std::make_unique<TMain>();
        forms = std::make_unique<AppForms>(*main);
        sim.SetTotals({});
        sim.ClearLog();
        messages.Clear();
    }
}

}  // namespace
