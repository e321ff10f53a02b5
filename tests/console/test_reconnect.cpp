// The control unit's adapter unplugged and plugged in again while the console runs: the port is
// opened again from the poll and the unit identified anew, without a restart.
#include "AdvancedClock.h"
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"

#include <ctime>

namespace {

double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// COM 1 is a symbolic link to the simulator's terminal, as a udev name is to an adapter.
class ConsoleReconnect : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_TRUE(Plug());
        ::setenv("ORVANE_COM1", QFile::encodeName(devicePath).constData(), 1);
    }
    bool Plug() { return QFile::link(QString::fromStdString(sim.SlavePath()), devicePath); }
    void Unplug()
    {
        sim.Unplug();
        QFile::remove(devicePath);
    }
    bool MenusEnabled() const
    {
        return Control<QMenu>(*main, "Lavorazione")->menuAction()->isEnabled() &&
               Control<QMenu>(*main, "Assistenza1")->menuAction()->isEnabled();
    }

    const QString devicePath = home.File(QStringLiteral("ttyUSB0"));
    AdvancedClock clock;
};

TEST_F(ConsoleReconnect, AnUnpluggedUnitIsFoundAgainWhenItComesBack)
{
    Start();
    NextPoll();
    ASSERT_TRUE(main->Link().ControlUnitOn);
    EXPECT_EQ(Count(">0"), 1u);
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Accesa    "));

    Unplug();
    Ticks(12);
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    EXPECT_FALSE(main->Link().ControlUnitOn);
    Ticks(1);
    EXPECT_FALSE(MenusEnabled());

    // Away for a while: every poll tries the path once and costs next to nothing.
    const double cpu0 = ThreadCpuSeconds();
    for (int i = 0; i < 5; ++i) {
        clock.Skip(1.0);
        Ticks(12);
        EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    }
    EXPECT_LT(ThreadCpuSeconds() - cpu0, 0.3);

    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(Plug());
    clock.Skip(1.0);
    sim.ClearLog();
    NextPoll();
    EXPECT_TRUE(main->Link().ControlUnitOn);
    EXPECT_EQ(Count(">0"), 1u);  // identified again
    EXPECT_EQ(Count(">1"), 1u);
    EXPECT_EQ(sim.ConfigString(), TMainTestAccess::State(*main).Machine.MachineConfigString.toStdString());
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Accesa    "));
    Ticks(1);
    EXPECT_TRUE(MenusEnabled());
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
}

TEST_F(ConsoleReconnect, AQuickReplugBetweenTwoPollsStillIdentifiesTheUnit)
{
    Start();
    NextPoll();
    ASSERT_EQ(Count(">0"), 1u);
    Unplug();
    ASSERT_TRUE(sim.Start());
    ASSERT_TRUE(Plug());
    clock.Skip(1.0);
    NextPoll();
    EXPECT_TRUE(main->Link().ControlUnitOn);
    EXPECT_EQ(Count(">0"), 2u);
}

TEST_F(ConsoleReconnect, NoPortIsOpenedForComZero)
{
    // c31.cfg naming no control-unit port, and an environment that would point COM 0 at the unit.
    QByteArray record(167, '0');
    record.replace(0, 19, "1090415010011SSSS00");
    ASSERT_TRUE(dir.Write(QStringLiteral("c31.cfg"), record));
    ::setenv("ORVANE_COM0", sim.SlavePath().c_str(), 1);
    Start();
    ASSERT_EQ(TMainTestAccess::State(*main).Machine.ControlPortIndex, 0);
    for (int i = 0; i < 3; ++i) {
        clock.Skip(1.0);
        Ticks(12);
    }
    ::unsetenv("ORVANE_COM0");
    EXPECT_TRUE(sim.Raw().empty());
    EXPECT_FALSE(main->Link().ControlUnitOn);
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
}

}  // namespace
