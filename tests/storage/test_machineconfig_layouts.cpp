// c31.cfg read in the layout it is in, whichever form the string takes, and a string that holds
// every value to its field.
#include "storage/MachineConfigFile.h"

#include "StorageFixture.h"

#include <gtest/gtest.h>

namespace {

class MachineConfigLayouts : public StorageTest {
protected:
    MachineConfigLayouts() : StorageTest(QStringLiteral("c31.cfg")) {}
    TMachineConfig& M() { return S().Machine; }
};

// What the 4-line golden file holds, whichever reader takes it.
void ExpectFourLineValues(const TMachineConfig& m, const char* where)
{
    EXPECT_EQ(m.LineCount, 3) << where;
    EXPECT_EQ(m.ExitCount, 16) << where;
    EXPECT_EQ(m.ReadWindowEnd[4], 74) << where;
    EXPECT_EQ(m.LineKappa[4], 2004) << where;
    EXPECT_EQ(m.MagnetOpening, 14) << where;
    EXPECT_EQ(m.ExitDistance[1], 30) << where;
    EXPECT_EQ(m.ExitDistance[30], 1) << where;
}

void ExpectSixLineValues(const TMachineConfig& m, const char* where)
{
    EXPECT_EQ(m.LineCount, 6) << where;
    EXPECT_EQ(m.ExitCount, 24) << where;
    EXPECT_EQ(m.ReadWindowStart[6], 16) << where;
    EXPECT_EQ(m.LineKappa[1], 1001) << where;
    EXPECT_EQ(m.LineKappa[6], 1006) << where;
    EXPECT_EQ(m.MagnetOpening, 12) << where;
    EXPECT_EQ(m.ExitDistance[1], 1) << where;
    EXPECT_EQ(m.ExitDistance[30], 30) << where;
}

TEST_F(MachineConfigLayouts, ASaveOfTheOlderUnitDoesNotMakeTheNextNormalStartReadGarbage)
{
    Put(Golden("c31_4line.cfg"));
    LoadMachineConfig4();
    ExpectFourLineValues(M(), "-o reading");
    ASSERT_TRUE(SaveMachineConfig4());
    EXPECT_EQ(File(), Golden("c31_4line_saved.cfg"));

    M() = TMachineConfig{};
    LoadMachineConfig();  // the next start without -o
    ExpectFourLineValues(M(), "normal reading of the 4-line file");
    // Lines 5 and 6 are not in the file and keep their values (0 here).
    EXPECT_EQ(M().MachineConfigString,
              QStringLiteral("31608009") + QStringLiteral("3171327233733474") + QStringLiteral("00000000") +
                  QStringLiteral("2001200220032004") + QStringLiteral("00000000") + QStringLiteral("1") +
                  QStringLiteral("14") +
                  QStringLiteral("302928272625242322212019181716151413121110090807060504030201"));

    // A normal save then writes the 6-line layout, which every later reading takes.
    ASSERT_TRUE(SaveMachineConfig());
    EXPECT_EQ(File().size(), 167);
    M() = TMachineConfig{};
    LoadMachineConfig4();
    ExpectFourLineValues(M(), "-o reading of the 6-line file");
    EXPECT_EQ(M().MachineConfigString.size(), 75);
}

TEST_F(MachineConfigLayouts, TheOlderUnitReadsAndKeepsASixLineFile)
{
    Put(Golden("c31_6line.cfg"));
    LoadMachineConfig4();
    ExpectSixLineValues(M(), "-o reading");
    EXPECT_EQ(M().MachineConfigString, QStringLiteral("62412007115112521353145410011002100310040") +
                                           QStringLiteral("12") + QStringLiteral("01020304050607080910111213141516"));
    ASSERT_TRUE(SaveMachineConfig4());
    EXPECT_EQ(File(), Golden("c31_6line.cfg"));  // still the 6-line file, lines 5 and 6 kept
    EXPECT_EQ(M().MachineConfigString.size(), 75);
}

TEST_F(MachineConfigLayouts, AFourLineRecordWithALineEndIsStillAFourLineRecord)
{
    Put(Golden("c31_4line.cfg") + "\r\n");
    LoadMachineConfig();
    ExpectFourLineValues(M(), "with CR LF");
    ASSERT_TRUE(SaveMachineConfig4());
    EXPECT_EQ(File(), Golden("c31_4line_saved.cfg"));  // cut to the record
}

TEST_F(MachineConfigLayouts, TheStringHoldsEveryValueToItsField)
{
    QByteArray record = Golden("c31_6line.cfg");
    record.replace(5, 2, "-1");     // exit count
    record.replace(7, 4, "5000");   // cups per line: the string has room for 3 digits
    record.replace(17, 2, "-5");    // encoder zero phase
    record.replace(19, 2, "-3");    // reading window start of line 1
    record.replace(43, 4, "-999");  // Kappa of line 1
    record.replace(105, 2, "-1");   // magnet opening
    record.replace(107, 2, "-2");   // distance of exit 1
    Put(record);
    LoadMachineConfig();
    EXPECT_EQ(M().ExitCount, -1);  // the values are read as they are ...
    EXPECT_EQ(M().CupsPerLine, 5000);
    const QString& s = M().MachineConfigString;
    EXPECT_EQ(s.size(), 119);  // ... and reach the unit held to their fields
    EXPECT_FALSE(s.contains(QLatin1Char('-')));
    EXPECT_EQ(s.left(8), QStringLiteral("60199900"));
    EXPECT_EQ(s.mid(8, 4), QStringLiteral("0051"));
    EXPECT_EQ(s.mid(32, 4), QStringLiteral("0000"));
    EXPECT_EQ(s.mid(56, 7), QStringLiteral("0000002"));  // activation, opening, exit 1, exit 2

    LoadMachineConfig4();
    EXPECT_EQ(M().MachineConfigString.size(), 75);
    EXPECT_FALSE(M().MachineConfigString.contains(QLatin1Char('-')));
}

TEST_F(MachineConfigLayouts, TheSuffixHoldsItsValues)
{
    struct Case {
        bool perCup;
        bool incremental;
        int step;
        int duration;
        const char* suffix;
    } const cases[] = {
        {false, false, 1, -5, "L00"}, {false, false, 1, -100, "L00"}, {true, false, 1, 300, "T255"},
        {true, true, 9, 50, "650"},   {true, true, -2, 5, "105"},     {false, false, 1, 100, "L100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MachineConfigSuffix(c.perCup, c.incremental, c.step, c.duration), QLatin1String(c.suffix))
            << c.suffix;
}

}  // namespace
