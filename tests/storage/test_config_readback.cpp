// A configuration read from a damaged or short c31.cfg: what the unit is sent and what the file then
// keeps must agree, so that the next start sends the same.
#include "storage/MachineConfigFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

struct ReadBackCase {
    const char* name;
    bool sixLines;
    QByteArray file;
};

TEST(ConfigReadBack, StringSentIsTheStringOfTheSavedFile)
{
    // Position 12 (the magnet activation) missing or neither '0' nor '1' leaves the type unset.
    const ReadBackCase cases[] = {
        {"empty file, 6-line", true, QByteArray()},
        {"empty file, 4-line", false, QByteArray()},
        {"cut before the magnet flag", true, QByteArray("13902151000")},
        {"magnet flag neither 0 nor 1", false, QByteArray("139021510000X").leftJustified(151, '0')},
    };
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_TRUE(dir.Write(QStringLiteral("c31.cfg"), c.file));
        TMachineConfig first;  // every value 0, as a configuration not yet read
        QString error;
        ASSERT_TRUE(c.sixLines ? LoadMachineConfig(dir.Path(), first, &error)
                               : LoadMachineConfig4(dir.Path(), first, &error));
        const QString sent = first.MachineConfigString;
        ASSERT_TRUE(c.sixLines ? SaveMachineConfig(dir.Path(), first, &error)
                               : SaveMachineConfig4(dir.Path(), first, &error));
        EXPECT_EQ(first.MachineConfigString, sent);

        TMachineConfig next;
        ASSERT_TRUE(c.sixLines ? LoadMachineConfig(dir.Path(), next, &error)
                               : LoadMachineConfig4(dir.Path(), next, &error));
        EXPECT_EQ(next.MachineConfigString, sent);
        EXPECT_EQ(next.MagnetActivationType, first.MagnetActivationType);
    }
}

TEST(ConfigReadBack, MagnetTypeOutsideItsRangeIsHeldToIt)
{
    TMachineConfig m;
    for (const auto& [given, held] : {std::pair{0, 1}, {-4, 1}, {1, 1}, {2, 2}, {7, 2}}) {
        m.MagnetActivationType = given;
        ClampMachineConfig(m);
        EXPECT_EQ(m.MagnetActivationType, held) << given;
    }
}

}  // namespace
