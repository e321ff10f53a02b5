// The barcode reader's watch follows the address of the configuration each time it is read again:
// after a restore of the configuration files and after any other reload, the next echo goes to the
// address now configured, not to the one read at start-up.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"
#include "lots/ConfigBackup.h"
#include "platform/Ping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray IniWithReader(const char* address)
{
    return QByteArray("[custom]\r\nbarcode_thr=0\r\nip-tracc=") + address + "\r\n";
}

bool IcmpSocketAllowed()
{
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

class ReaderTarget : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), IniWithReader("127.0.0.1")));
        Start();
        main->show();
        ASSERT_TRUE(Control<QTreeWidget>(Control<TFrame1>(*main, "Frame11"), "barcodeView")->isVisible());
        QObject::connect(Control<Ping>(*main, "Ping2"), &Ping::EchoRequest, main.get(),
                         [this] { echoTargets.push_back(Control<Ping>(*main, "Ping2")->Target().toStdString()); });
    }
    void TearDown() override
    {
        ConfigBackup::SetChooser({});
        if (main)
            main->hide();
        ConsoleFixture::TearDown();
    }
    // The ticks up to the next display of the watch, which sends the next echo; then its reply.
    void NextEcho()
    {
        Ticks(main->Periodic().PingCountdown);
        QElapsedTimer waited;
        waited.start();
        while (Control<Ping>(*main, "Ping2")->Waiting() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(Control<Ping>(*main, "Ping2")->Waiting());
    }

    std::vector<std::string> echoTargets;
};

TEST_F(ReaderTarget, TheWatchPingsTheAddressOfTheConfigurationReadLast)
{
    EXPECT_EQ(Control<Ping>(*main, "Ping2")->Target().toStdString(), "127.0.0.1");

    // A restore brings in a configuration with another reader address.
    TempDir medium;
    ASSERT_TRUE(medium.Write(QStringLiteral("qz8l.ini"), IniWithReader("127.0.0.2")));
    const QString chosen = medium.File(QStringLiteral("scelto.qz8"));
    ConfigBackup::SetChooser([chosen](ConfigBackup::Dialog) { return std::optional<QString>(chosen); });
    messages.Clear();
    for (int i = 0; i < 3; ++i)
        messages.AnswerNext(true);
    main->Item(QStringLiteral("RipristinadaCDROM1"))->trigger();
    ASSERT_EQ(messages.Texts(MessageKind::Information),
              (std::vector<QString>{QStringLiteral("Ripristino effettuato!")}));
    EXPECT_EQ(Control<Ping>(*main, "Ping2")->Target().toStdString(), "127.0.0.2");

    // Any other reload of the configuration, as after the installation dialog.
    ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), IniWithReader("127.0.0.3")));
    TMainTestAccess::LoadConfig(*main);
    EXPECT_EQ(Control<Ping>(*main, "Ping2")->Target().toStdString(), "127.0.0.3");

    if (!IcmpSocketAllowed())
        GTEST_SKIP() << "no ICMP socket here: the echo itself cannot be sent";
    // The echo goes out to the new address, which answers.
    NextEcho();
    EXPECT_EQ(echoTargets, (std::vector<std::string>{"127.0.0.3"}));
    EXPECT_TRUE(main->Periodic().BarcodeReaderOk);
}

}  // namespace
