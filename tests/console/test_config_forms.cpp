// The configuration reader and writer with a form missing: a log line, nothing read or written,
// no crash, in every build.
#include "TMainTestAccess.h"
#include "console/TMain.h"
#include "storage/EventLog.h"
#include "storage/SharedState.h"

#include "RecordingMessages.h"
#include "TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class ConfigForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMainTestAccess::State(main).ProgramDir = dir.Path();
        TMainTestAccess::State(main).DataDir = dir.Path();
        SetEventLogFolder(dir.Path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path()));
    }
    QByteArray Log() const { return dir.Read(QStringLiteral("qz8_6l.log")); }

    TempDir dir;
    TempDir home;
    RecordingMessages messages;
    TMain main;
};

TEST_F(ConfigForms, ReadingWithoutTheFormsReadsNothing)
{
    const QByteArray ini = "[custom]\r\nxmoltiply=7\r\n[encoder]\r\ndelay tara=12\r\n";
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), ini));
    TMainTestAccess::LoadConfig(main);
    EXPECT_EQ(main.Settings().WeightMultiplier, 0);
    EXPECT_EQ(main.Settings().TareDelay, 0);
    EXPECT_TRUE(Log().contains("Configurazione non letta: moduli del programma mancanti\r\n"));
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
}

TEST_F(ConfigForms, WritingWithoutTheFormsLeavesTheFile)
{
    const QByteArray ini = "[mysql]\r\nuser=root\r\n";
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), ini));
    TMainSettings settings = main.Settings();
    settings.MySqlUser = QStringLiteral("changed");
    TMainTestAccess::SetSettings(main, settings);
    EXPECT_FALSE(TMainTestAccess::SaveConfig(main));
    EXPECT_EQ(dir.Read(QStringLiteral("qz8l.ini")), ini);
    EXPECT_TRUE(Log().contains("Configurazione non salvata: moduli del programma mancanti\r\n"));
}

}  // namespace
