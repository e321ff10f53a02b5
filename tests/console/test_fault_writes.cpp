// Writes that fail half-way, as on a full disk: the process may write no file beyond a few bytes
// (RLIMIT_FSIZE, with SIGXFSZ ignored so that the write itself fails with EFBIG). Every file the
// console stores keeps its previous contents whole, and the operator is told in an error box.
#include "FileSizeLimit.h"
#include "FormControl.h"
#include "LotDataDialog.h"
#include "LotRoadFixture.h"
#include "ProgramEditorControls.h"
#include "TMainTestAccess.h"
#include "lots/TModDati.h"
#include "programs/TNewProgram.h"

#include <QDir>
#include <QLineEdit>

namespace {

// Adds to the lot fixture the folder set-up and two helpers for diagnosis. The tests share one
// pattern: read a file, make its next write fail under a size limit, then compare the file byte
// for byte and look for the error box.
class FaultWrites : public LotRoadFixture {
protected:
    void Prepare() { PrepareFolder("[custom]\r\nxmoltiply=0\r\n"); }
    std::string ErrorList() const
    {
        std::string all;
        for (const QString& e : messages.Texts(MessageKind::Error))
            all += "\n  " + e.toStdString();
        return all;
    }
    // The files of the folder other than those named: a temporary file left behind shows here.
    QStringList OtherFiles(const QStringList& known) const
    {
        // An empty list of known names returns the whole folder, which is how the failure messages
        // print what was found.
        QStringList others;
        for (const QString& e : QDir(dir.Path()).entryList(QDir::Files | QDir::NoDotAndDotDot))
            if (!known.contains(e))
                others << e;
        return others;
    }
};

TEST_F(FaultWrites, EndOfLotThatCannotStoreTheLotKeepsTheArchiveAndTheUnitsTotals)
{
    Prepare();
    StoreLots(3);
    Start();
    Working(kProgram, {42, 7});
    const QByteArray before = File(QStringLiteral("bolle.dat"));
    ASSERT_EQ(before.size(), 3 * kShort);
    {
        // The limit leaves room for the three stored lots and half of a fourth. The write
        // therefore breaks inside the new record, whether the file is extended or written again
        // from its start. The limit lasts only for this block, so the later retry has room.
        FileSizeLimit limit(rlim_t(before.size() + kShort / 2));
        ASSERT_TRUE(limit.Active());
        EndOfLot();
    }
    EXPECT_EQ(File(QStringLiteral("bolle.dat")), before);
    // The order matters here: the lot must be on the disk before the unit is zeroed. As the store
    // failed, the 42 is still in the unit's totals and a later attempt can store it.
    EXPECT_EQ(Count("v1"), 0u);
    EXPECT_EQ(sim.Totals()[0], 42);
    EXPECT_TRUE(Told(QStringLiteral("Impossibile scrivere il file %1").arg(dir.File(QStringLiteral("bolle.dat")))))
        << ErrorList();
    EXPECT_TRUE(Told(QStringLiteral("La bolla non è stata archiviata e i totali della centralina non sono stati "
                                    "azzerati.")))
        << ErrorList();

    // With room again, the postponed end stores the lot once and zeroes the unit.
    for (int i = 0; i < 30 && File(QStringLiteral("bolle.dat")).size() == before.size(); ++i)
        NextPoll();
    // The loop above ends at the first poll that changes the archive's size, or after 30 polls.
    // The size check that follows tells the two apart, and also catches a lot stored twice.
    const QByteArray after = File(QStringLiteral("bolle.dat"));
    ASSERT_EQ(after.size(), 4 * kShort);
    EXPECT_EQ(after.left(before.size()), before);
    // Skipping three records of kShort bytes leads to the new one. From its byte 83 come two
    // figures, each right-aligned in eight characters: 42 behind six spaces and 7 behind seven.
    EXPECT_EQ(after.mid(3 * kShort + 83, 16), QByteArray("      42       7"));
    EXPECT_EQ(sim.Totals()[0], 0);
    // The count covers both attempts, so the failed one sent nothing and the retry sent it once.
    EXPECT_EQ(Count("v1"), 1u);
    EXPECT_TRUE(OtherFiles({"bolle.dat", "qz7.tmp", "qz8l.ini", "programmi.qz7", "qz8_6l.log", "c31.cfg", "qz8_l6.az"})
                    .isEmpty())
        << OtherFiles({}).join(QLatin1Char(' ')).toStdString();
}

TEST_F(FaultWrites, EveryStoredFileKeepsItsPreviousContentsWhenItsWriteFails)
{
    Prepare();
    LeaveRunState(0);
    Start();
    // Both settings files are written once without a limit. Their contents are then complete, and
    // half their size falls short of what the next write needs.
    ASSERT_TRUE(TMainTestAccess::SaveMachineConfig(*main));
    ASSERT_TRUE(TMainTestAccess::SaveConfig(*main));
    // Boxes shown during the set-up must not be taken for those of the cases.
    messages.Clear();

    const struct {
        const char* file;
        std::function<bool()> write;  // true when the write reported success
        QString told;                 // the error box
    } cases[] = {
        {"c31.cfg",
         [&] {
             // Turning the flag between 0 and 1 makes the new contents differ from the stored
             // ones. A write that got through would then show in the comparison.
             TMainTestAccess::State(*main).Machine.PrintLotAtEnd = 1 -
                                                                   TMainTestAccess::State(*main).Machine.PrintLotAtEnd;
             return TMainTestAccess::SaveMachineConfig(*main);
         },
         QStringLiteral("Impossibile scrivere il file %1").arg(dir.File(QStringLiteral("c31.cfg")))},
        {"qz8l.ini",
         [&] {
             // Switching between 12 and 13 guarantees a changed value, whatever the setting held
             // before.
             EditSettings(*main, [](TMainSettings& s) { s.TareDelay = s.TareDelay == 12 ? 13 : 12; });
             return TMainTestAccess::SaveConfig(*main);
         },
         QStringLiteral("Unable to write to %1").arg(dir.File(QStringLiteral("qz8l.ini")))},
        {"programmi.qz7",
         [&] {
             // A program that cannot be loaded returns true, which fails the case. Returning false
             // would let it pass without any write having been tried.
             if (!TMainTestAccess::LoadProgram(*main, kProgram))
                 return true;
             TMainTestAccess::FillProgramEditor(*main);
             NameEdit(*forms->NewProgram)->setText(QStringLiteral("PERE"));
             return TMainTestAccess::SaveProgram(*main, kProgram);
         },
         QString()},
        {"qz7.tmp",
         [&] {
             TypeLotData(*main, {{"Note", QStringLiteral("una nota lunga abbastanza da non starci")}});
             main->Item(QStringLiteral("Fine"))->trigger();
             // The menu command gives no result, so the absence of an error box stands for
             // success.
             return messages.Texts(MessageKind::Error).empty();
         },
         QStringLiteral("Impossibile scrivere il file %1").arg(dir.File(QStringLiteral("qz7.tmp")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        const QByteArray before = File(name);
        // More than 16 bytes makes the limit below at least 8: above zero and under the file's
        // size, so the write breaks part-way.
        ASSERT_GT(before.size(), 16);
        bool reported = true;
        {
            FileSizeLimit limit(rlim_t(before.size() / 2));
            ASSERT_TRUE(limit.Active());
            reported = c.write();
        }
        EXPECT_FALSE(reported);
        EXPECT_EQ(File(name), before);
        const auto errors = messages.Texts(MessageKind::Error);
        ASSERT_FALSE(errors.empty());
        // A case without a fixed wording, here programmi.qz7, is only required to name the file's
        // full path in its first error box.
        if (!c.told.isEmpty())
            EXPECT_TRUE(Told(c.told)) << ErrorList();
        else
            EXPECT_TRUE(errors.front().contains(dir.File(name))) << ErrorList();
        EXPECT_TRUE(
            OtherFiles({"bolle.dat", "qz7.tmp", "qz8l.ini", "programmi.qz7", "qz8_6l.log", "c31.cfg", "qz8_l6.az"})
                .isEmpty())
            << OtherFiles({}).join(QLatin1Char(' ')).toStdString();
        // The qz7.tmp case takes any error box as its own failure, so boxes of earlier cases must
        // not remain.
        messages.Clear();
    }
}

TEST_F(FaultWrites, ARunStateNamingALotBeyondTheArchiveStoresANewLotWithoutAHole)
{
    // Left by a stop after a failed store and a delete: the run state names lot 5, bolle.dat holds 2.
    Prepare();
    StoreLots(2);
    LeaveRunState(5);
    Start();
    Working(kProgram, {42, 7});
    EndOfLot();
    const QByteArray lots = File(QStringLiteral("bolle.dat"));
    // A record placed by the number 5 would leave a gap after the second lot, and such a gap reads
    // as zero bytes. Three records in length and no zero byte show that the new lot follows the
    // second directly.
    ASSERT_EQ(lots.size(), 3 * kShort);
    EXPECT_FALSE(lots.contains('\0'));
    EXPECT_EQ(lots.mid(2 * kShort + 83, 16), QByteArray("      42       7"));
    EXPECT_EQ(sim.Totals()[0], 0);
}

}  // namespace
