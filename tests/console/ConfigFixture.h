/*
 * Gives each test a main window wired to real forms, so that reading qz8l.ini can be checked by
 * its effect on them. SetUp points the folders, the event log and the form pointers at the
 * fixture's own members; a test then calls Load with its text and looks at the forms or the file.
 */
#pragma once
// The main window with every form its configuration reader fills, on a scratch program folder.
#include "EditSettings.h"
#include "TMainTestAccess.h"
#include "console/TMain.h"
#include "lots/TNewBolla.h"
#include "programs/TNewProgram.h"
#include "setup/TCalibCorret.h"
#include "setup/TCalibrazione_Linee.h"
#include "setup/TInstallazione.h"
#include "setup/TParProg.h"
#include "setup/TTestTazzeVuote.h"
#include "setup/Tcalimgplani.h"
#include "storage/EventLog.h"
#include "storage/SharedState.h"

#include "RecordingMessages.h"
#include "TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMainTestAccess::State(main).ProgramDir = dir.Path();
        TMainTestAccess::State(main).DataDir = dir.Path();
        SetEventLogFolder(dir.Path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.Path()));
        // Cleared before and after each test, so that a value from the surrounding environment or
        // from another test has no influence.
        qunsetenv("ORVANE_INSTALL_PASSWORD");
        // The window gets plain pointers to fixture members, which must be set before Load runs
        // the reader.
        TMainTestAccess::Forms(main).ParProg = &parProg;
        TMainTestAccess::Forms(main).Installazione = &installazione;
        TMainTestAccess::Forms(main).calimgplani = &calimgplani;
        TMainTestAccess::Forms(main).Calibrazione_Linee = &calibrazioneLinee;
        TMainTestAccess::Forms(main).TestTazzeVuote = &testTazzeVuote;
        TMainTestAccess::Forms(main).CalibCorret = &calibCorret;
        TMainTestAccess::Forms(main).NewProgram = &newProgram;
        TMainTestAccess::Forms(main).NewBolla = &newBolla;
    }
    void TearDown() override { qunsetenv("ORVANE_INSTALL_PASSWORD"); }

    QString IniPath() const { return dir.File(QStringLiteral("qz8l.ini")); }
    QByteArray Ini() const { return dir.Read(QStringLiteral("qz8l.ini")); }
    // Writes qz8l.ini from lines joined with CR LF and reads the configuration.
    void Load(const QByteArray& text)
    {
        // Pass lines ending in LF alone: a CR LF in the text would become CR CR LF.
        QByteArray bytes = text;
        bytes.replace("\n", "\r\n");
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), bytes));
        TMainTestAccess::LoadConfig(main);
    }
    // A missing data file fails the test but still returns, with empty bytes; an ASSERT cannot
    // stand in a function that returns a value.
    static QByteArray Data(const char* name)
    {
        QFile f(QStringLiteral(ORVANE_CONSOLE_DATA "/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }

    TempDir dir;
    TempDir home;  // stands for the system folder of qz8.ini
    RecordingMessages messages;
    // Declared before the forms because newBolla is built on its state; members are destroyed in
    // reverse, so the forms go first.
    TMain main;
    TParProg parProg;
    TInstallazione installazione;
    Tcalimgplani calimgplani;
    TCalibrazione_Linee calibrazioneLinee;
    TTestTazzeVuote testTazzeVuote;
    TCalibCorret calibCorret;
    TNewProgram newProgram;
    TNewBolla newBolla{TMainTestAccess::State(main)};
};
