#pragma once
// COM 1 is a symbolic link to the simulator's terminal, as a udev name is to an adapter: the
// device can go away and come back under the same name.
#include "RecordingMessages.h"
#include "TempDir.h"
#include "link/cQZ98.h"
#include "tools/unitsim/UnitSim.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

class LostPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start());
        ASSERT_TRUE(Plug());
        ::setenv("ORVANE_COM1", QFile::encodeName(devicePath).constData(), 1);
    }
    void TearDown() override
    {
        link.reset();
        sim.Stop();
        ::unsetenv("ORVANE_COM1");
    }
    bool Plug() { return QFile::link(QString::fromStdString(sim.SlavePath()), devicePath); }
    void Unplug()
    {
        sim.Unplug();
        QFile::remove(devicePath);
    }

    TempDir dir;
    const QString devicePath = dir.File(QStringLiteral("ttyUSB0"));
    UnitSim sim;
    RecordingMessages messages;
    std::unique_ptr<cQZ98> link;
};
