// The run state's pending zeroing: a 22nd line after the 21 that every reader of the file knows.
#include "storage/RunStateFile.h"

#include "StorageFixture.h"

#include <gtest/gtest.h>

namespace {

class RunStateZeroing : public StorageTest {
protected:
    RunStateZeroing() : StorageTest(QStringLiteral("qz7.tmp")) {}
    // Sets the lot and program values that the tests save, but leaves PendingZeroing and
    // EndStateStored alone, so a test that needs them sets them itself.
    void Fill()
    {
        S().Run.RunLotNumber = 0;
        S().Run.RunProgramNumber = 3;
        Lot().LotCode = QStringLiteral("L7");
        for (int k = 1; k <= 12; ++k)
            Lot().GradeTotals[size_t(k)] = 0;
        Lot().LotBenchRejects = Lot().LotSortingRejects = 0;
    }
};

TEST_F(RunStateZeroing, PendingZeroingIsAnExtraLineThatOlderReadersIgnore)
{
    Fill();
    ASSERT_TRUE(SaveRunState());
    const QByteArray plain = File();
    ASSERT_EQ(plain.count('\n'), 21);

    for (const char* command : {"v1", "V1"}) {
        SCOPED_TRACE(command);
        // Needed in each round, because the round before ends with the state replaced by a loaded
        // one.
        Fill();
        S().Run.PendingZeroing = QString::fromLatin1(command);
        ASSERT_TRUE(SaveRunState());
        // The 21 lines as before, then the command.
        EXPECT_EQ(File(), plain + command + "\r\n");
        S() = TSharedState{};
        // The new state has lost the scratch folder, and the load needs it to find the file.
        S().DataDir = dir.Path();
        ASSERT_TRUE(LoadRunState());
        EXPECT_EQ(S().Run.PendingZeroing, QString::fromLatin1(command));
        EXPECT_EQ(S().Run.RunProgramNumber, 3);
        EXPECT_EQ(Lot().LotCode, QStringLiteral("L7"));
        EXPECT_EQ(Lot().GradeTotals[12], 0);
    }
}

TEST_F(RunStateZeroing, OnlyAZeroingCommandOnLine22CountsAsPending)
{
    Fill();
    ASSERT_TRUE(SaveRunState());
    const QByteArray plain = File();
    struct Case {
        QByteArray tail;
        const char* pending;
        bool result;
    } cases[] = {
        {"", "", true},
        {"v1\r\n", "v1", true},
        {"V1\r\n", "V1", true},
        {"x1\r\n", "", true},
        {"v1", "", true},  // no line end: not a line
        {"v1\r\nmore\r\n", "v1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail.toStdString());
        Put(plain + c.tail);
        S().Run.PendingZeroing = QStringLiteral("stale");
        EXPECT_EQ(LoadRunState(), c.result);
        EXPECT_EQ(S().Run.PendingZeroing, QString::fromLatin1(c.pending));
    }
}

TEST_F(RunStateZeroing, AStoredEndStateIsLine22WhileNoZeroingIsOwed)
{
    Fill();
    ASSERT_TRUE(SaveRunState());
    const QByteArray plain = File();
    const struct {
        const char* pending;
        bool stored;
        QByteArray tail;
    } cases[] = {
        {"", true, "archiviata\r\n"},
        {"v1", true, "v1\r\n"},  // a zeroing owed says it already: its lot is stored
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail.toStdString());
        Fill();
        S().Run.PendingZeroing = QString::fromLatin1(c.pending);
        S().Run.EndStateStored = c.stored;
        ASSERT_TRUE(SaveRunState());
        EXPECT_EQ(File(), plain + c.tail);
        S() = TSharedState{};
        S().DataDir = dir.Path();
        // Starts from the opposite value, so the load has to set the flag in both directions.
        S().Run.EndStateStored = !c.stored;
        ASSERT_TRUE(LoadRunState());
        // An empty pending text begins with the null character, so the flag is expected back when
        // no command took the line.
        EXPECT_EQ(S().Run.EndStateStored, c.stored && !*c.pending);
        EXPECT_EQ(S().Run.PendingZeroing, QString::fromLatin1(c.pending));
        EXPECT_EQ(Lot().LotCode, QStringLiteral("L7"));
    }
    // Any other 22nd line is neither.
    Put(plain + "archiviato\r\n");
    // One different letter at the end of the word is enough for the line to be ignored, and the
    // flag set here must be cleared.
    S().Run.EndStateStored = true;
    ASSERT_TRUE(LoadRunState());
    EXPECT_FALSE(S().Run.EndStateStored);
}

}  // namespace
