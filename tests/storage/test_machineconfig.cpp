/*
 * Drives the load, save and string-building functions for c31.cfg against a scratch folder and
 * golden files. A load fills the shared TMachineConfig from the fixed-position record and builds
 * MachineConfigString from it, while a save limits the values, writes the record and rebuilds the
 * string. The string comes in a 119-character form for six lines and thirty exits, and in a
 * 75-character form for four lines and sixteen exits. A value that a file does not supply may
 * survive from earlier, so the order of loads within a test matters.
 */
#include "storage/MachineConfigFile.h"

#include "StorageFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class MachineConfig : public StorageTest {
protected:
    // The name given here is the file that Put() fills and File() reads back in these tests.
    MachineConfig() : StorageTest(QStringLiteral("c31.cfg")) {}
    TMachineConfig& M() { return S().Machine; }
};

// Fields run in string order: 4 lines, 15 exits, 100 cups in three digits, phase 00, then window
// start 20 and end 60 for six lines, Kappa 1000 for six lines, activation, opening 10, and
// distance 02 for thirty exits. The activation digit is one less than the field, so type 2 appears
// as 1. The widths add up to 8 + 24 + 24 + 3 + 60 = 119.
const QString kDefaultString = QStringLiteral("41510000") + QStringLiteral("2060").repeated(6) +
                               QStringLiteral("1000").repeated(6) + QStringLiteral("110") +
                               QStringLiteral("02").repeated(30);

TEST_F(MachineConfig, MissingFileGivesTheDefaults)
{
    LoadMachineConfig();
    EXPECT_EQ(M().MachineConfigString, kDefaultString);
    EXPECT_EQ(M().MachineConfigString.size(), 119);
    EXPECT_EQ(M().ControlPortIndex, 1);
    EXPECT_EQ(M().MagnetActivationType, 2);
    // Flags are stored as 0 or 1, so a sum of 5 means that all five are on.
    EXPECT_EQ(M().TotalsInGrams + M().PrintGramWeights + M().ArchivingEnabled + M().PrintLotAtEnd +
                  M().RemoteTransmission,
              5);
    EXPECT_FALSE(dir.Exists(QStringLiteral("c31.cfg")));  // created only by a save

    ASSERT_TRUE(SaveMachineConfig());
    EXPECT_EQ(File(), Golden("c31_defaults.cfg"));
}

TEST_F(MachineConfig, SixLineFileReadsAndWritesBackByteForByte)
{
    Put(Golden("c31_6line.cfg"));
    LoadMachineConfig();
    EXPECT_EQ(M().ControlPortIndex, 3);
    EXPECT_EQ(M().AuxPortIndex, 2);
    EXPECT_EQ(M().LineCount, 6);
    EXPECT_EQ(M().ExitCount, 24);
    EXPECT_EQ(M().CupsPerLine, 120);
    EXPECT_EQ(M().MagnetActivationType, 1);
    EXPECT_EQ(M().TotalsInGrams, 0);
    EXPECT_EQ(M().PrintGramWeights, 1);
    EXPECT_EQ(M().ArchivingEnabled, 0);
    EXPECT_EQ(M().PrintLotAtEnd, 1);
    EXPECT_EQ(M().RemoteTransmission, 0);
    EXPECT_EQ(M().EncoderZeroPhase, 7);
    EXPECT_EQ(M().ReadWindowStart[6], 16);
    EXPECT_EQ(M().ReadWindowEnd[6], 56);
    EXPECT_EQ(M().LineKappa[6], 1006);
    EXPECT_EQ(M().MagnetOpening, 12);
    EXPECT_EQ(M().ExitDistance[30], 30);
    EXPECT_EQ(M().MachineConfigString,
              QStringLiteral("624120071151125213531454155516561001100210031004100510060") + QStringLiteral("12") +
                  QStringLiteral("010203040506070809101112131415161718192021222324252627282930"));

    // Emptying the file first proves that the save produces the whole record from memory, since a
    // save leaves bytes past the record alone.
    ASSERT_TRUE(dir.Write(QStringLiteral("c31.cfg"), QByteArray()));
    ASSERT_TRUE(SaveMachineConfig());
    EXPECT_EQ(File(), Golden("c31_6line.cfg"));
}

// The record takes 167 bytes, so of the 200 marks the first 167 are overwritten and 33 remain.
TEST_F(MachineConfig, SaveKeepsWhatLiesPastTheRecord)
{
    LoadMachineConfig();  // defaults
    Put(QByteArray(200, '#'));
    ASSERT_TRUE(SaveMachineConfig());
    EXPECT_EQ(File(), Golden("c31_defaults.cfg") + QByteArray(33, '#'));
}

TEST_F(MachineConfig, ShortOrOddFileLeavesFieldsAsTheyWere)
{
    LoadMachineConfig();  // defaults
    // Differs from the default 2, so a kept value can be told from one that was set to the default
    // again.
    M().MagnetActivationType = 1;
    QByteArray record = Golden("c31_6line.cfg");
    record[11] = ' ';  // position 12: magnet activation kept
    record[13] = 's';  // position 14: lower case reads as no
    record[5] = 'x';   // exit count invalid: kept
    Put(record);
    LoadMachineConfig();
    EXPECT_EQ(M().MagnetActivationType, 1);
    EXPECT_EQ(M().PrintGramWeights, 0);
    EXPECT_EQ(M().ExitCount, 15);
    EXPECT_EQ(M().LineCount, 6);

    LoadMachineConfig();
    // These two fields lie beyond the cut made below, so finding 33 and 44 afterwards shows that
    // the short file did not touch them.
    M().MagnetOpening = 33;
    M().ExitDistance[30] = 44;
    Put(Golden("c31_6line.cfg").left(15));  // through position 15
    LoadMachineConfig();
    EXPECT_EQ(M().ExitCount, 24);
    EXPECT_EQ(M().ArchivingEnabled, 0);  // 'N' at 15
    // Flags do not follow the rule for numbers: the full record had just set this one to 1, yet
    // its missing position turns it to 0, while a missing number keeps its value.
    EXPECT_EQ(M().PrintLotAtEnd, 0);     // missing flag positions read as no
    EXPECT_EQ(M().RemoteTransmission, 0);
    EXPECT_EQ(M().EncoderZeroPhase, 7);  // from the reading before
    EXPECT_EQ(M().MagnetOpening, 33);
    EXPECT_EQ(M().ExitDistance[30], 44);
}

TEST_F(MachineConfig, NarrowValuesArePaddedAndWideOnesLimited)
{
    LoadMachineConfig();
    M().CupsPerLine = 5;
    M().ExitCount = 7;
    M().ExitDistance[30] = 9;
    ASSERT_TRUE(SaveMachineConfig());
    // The file gives exits two digits and cups four, hence 07 and 0005. The string gives cups
    // three, so the same values appear there as 07 and 005.
    EXPECT_EQ(File().mid(5, 6), QByteArray("070005"));
    EXPECT_TRUE(M().MachineConfigString.startsWith(QStringLiteral("40700500")));
    // Wiping the memory makes the following checks depend on what was written to the file.
    M() = TMachineConfig{};
    LoadMachineConfig();
    EXPECT_EQ(M().ExitDistance[30], 9);
    EXPECT_EQ(M().CupsPerLine, 5);

    M().ControlPortIndex = 12;
    M().LineCount = 9;
    M().ExitCount = 45;
    // Limited to 999 although the file field has four digits, because the string has room for
    // three.
    M().CupsPerLine = 1500;
    M().LineKappa[1] = 12000;
    M().ExitDistance[1] = -3;
    ASSERT_TRUE(SaveMachineConfig());
    EXPECT_EQ(File().size(), 167);
    EXPECT_EQ(M().MachineConfigString.size(), 119);
    M() = TMachineConfig{};
    LoadMachineConfig();
    EXPECT_EQ(M().ControlPortIndex, 9);
    EXPECT_EQ(M().LineCount, 6);
    EXPECT_EQ(M().ExitCount, 30);
    EXPECT_EQ(M().CupsPerLine, 999);
    EXPECT_EQ(M().LineKappa[1], 9999);
    EXPECT_EQ(M().ExitDistance[1], 0);
}

TEST_F(MachineConfig, FourLineLayout)
{
    M().ReadWindowStart[5] = 77;
    M().LineKappa[6] = 4321;
    LoadMachineConfig4();  // missing file: lines 1 to 4 only
    EXPECT_EQ(M().ReadWindowStart[4], 20);
    EXPECT_EQ(M().ReadWindowStart[5], 77);
    EXPECT_EQ(M().LineKappa[6], 4321);
    // 8 leading digits, 16 for the windows, 16 for Kappa, 3 for activation and opening, and 32 for
    // sixteen exits make 75.
    EXPECT_EQ(M().MachineConfigString.size(), 75);

    Put(Golden("c31_4line.cfg"));
    LoadMachineConfig4();
    EXPECT_EQ(M().LineCount, 3);
    EXPECT_EQ(M().ExitCount, 16);
    EXPECT_EQ(M().MagnetActivationType, 2);
    EXPECT_EQ(M().TotalsInGrams, 1);
    EXPECT_EQ(M().ArchivingEnabled, 1);
    EXPECT_EQ(M().ReadWindowEnd[4], 74);
    EXPECT_EQ(M().LineKappa[4], 2004);
    EXPECT_EQ(M().ReadWindowStart[5], 77);
    EXPECT_EQ(M().MagnetOpening, 14);
    EXPECT_EQ(M().ExitDistance[1], 30);
    // The file supplies all thirty distances even though the string stops at exit 16, whose
    // distance is 15.
    EXPECT_EQ(M().ExitDistance[30], 1);
    EXPECT_EQ(M().MachineConfigString,
              QStringLiteral("316080093171327233733474200120022003200411430292827262524232221201918171615"));

    ASSERT_TRUE(SaveMachineConfig4());
    EXPECT_EQ(File(), Golden("c31_4line_saved.cfg"));
    EXPECT_EQ(M().MachineConfigString.size(), 75);
    const TMachineConfig before = M();
    LoadMachineConfig4();
    EXPECT_EQ(M().MachineConfigString, before.MachineConfigString);
}

TEST_F(MachineConfig, Suffix)
{
    // The step counts when both flags are set: step 3 and duration 5 give 305. Otherwise the
    // letter is T for perCup and L without it, followed by the duration in at least two digits.
    struct Case {
        bool perCup;
        bool incremental;
        int step;
        int duration;
        const char* suffix;
    } const cases[] = {
        {false, false, 1, 50, "L50"}, {false, true, 4, 50, "L50"}, {true, false, 3, 50, "T50"},
        {true, true, 3, 5, "305"},    {true, true, 6, 0, "600"},   {false, false, 1, 100, "L100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MachineConfigSuffix(c.perCup, c.incremental, c.step, c.duration), QLatin1String(c.suffix))
            << c.suffix;

    LoadMachineConfig();
    AppendMachineConfigSuffix(false, false, 1, 50);
    EXPECT_EQ(M().MachineConfigString, kDefaultString + QStringLiteral("L50"));
    EXPECT_EQ(M().MachineConfigString.size(), 122);
}

TEST_F(MachineConfig, UnwritableFileShowsAnError)
{
    // A folder with the file's name makes opening it fail, which is a different case from a
    // missing file and must not bring in the defaults.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("c31.cfg")));
    LoadMachineConfig();
    EXPECT_EQ(int(errors.size()), 1);
    EXPECT_EQ(M().LineCount, 0);  // neither read nor the defaults
    errors.clear();
    EXPECT_FALSE(SaveMachineConfig());
    EXPECT_EQ(int(errors.size()), 1);
    // The string is rebuilt even when the save fails. Zero lines and zero exits are raised to 1
    // and 01, and zero cups stay 000.
    EXPECT_TRUE(M().MachineConfigString.startsWith(QStringLiteral("101000")));  // rebuilt from the limited values
}

}  // namespace
