// The barcode reader's watch on the run screen, with real ICMP echoes: the loopback answers, a
// documentation address does not. The captions and the notice show at the ticks of the display
// what the echo of ten seconds before gave; the echo itself never holds the tick.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "IcmpSockets.h"
#include "console/TFrame1.h"
#include "platform/Ping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

namespace {

constexpr const char* kNoIcmp =
    "the kernel refuses both ICMP datagram sockets (net.ipv4.ping_group_range) and raw sockets (no CAP_NET_RAW)";

class ReaderWatch : public ConsoleFixture {
protected:
    void StartWatching(const char* address, bool viewsShown = true)
    {
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8l.ini"), QByteArray("[custom]\r\nbarcode_thr=") +
                                                              (viewsShown ? "0" : "1") + "\r\nip-tracc=" + address +
                                                              "\r\n"));
        Start();
        main->show();
        ASSERT_EQ(Control<QTreeWidget>(Control<TFrame1>(*main, "Frame11"), "barcodeView")->isVisible(), viewsShown);
        QObject::connect(Control<Ping>(*main, "Ping2"), &Ping::EchoRequest, main.get(), [this] { ++requests; });
    }
    void TearDown() override
    {
        if (main)
            main->hide();
        ConsoleFixture::TearDown();
    }
    // Runs the event loop until the echo in flight has its reply (the time-out ends every echo).
    void WaitForReply()
    {
        QElapsedTimer waited;
        waited.start();
        while (Control<Ping>(*main, "Ping2")->Waiting() && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(Control<Ping>(*main, "Ping2")->Waiting());
    }
    bool Red() const
    {
        const bool first = Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label56")->styleSheet() ==
                           QLatin1String("color: red");
        EXPECT_EQ(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label57")->styleSheet(),
                  Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label56")->styleSheet());
        EXPECT_EQ(Control<QLabel>(*main, "Blocco_tracc")->isVisibleTo(main.get()), first);
        return first;
    }
    bool Black() const
    {
        const bool first = Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label56")->styleSheet() ==
                           QLatin1String("color: black");
        EXPECT_EQ(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label57")->styleSheet(),
                  Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label56")->styleSheet());
        EXPECT_EQ(Control<QLabel>(*main, "Blocco_tracc")->isVisibleTo(main.get()), !first);
        return first;
    }

    int requests = 0;
};

TEST_F(ReaderWatch, AnAnsweringReaderTurnsTheCaptionsBlackAtTheDisplayAfterItsEcho)
{
    if (!AnyIcmpSocket())
        GTEST_SKIP() << kNoIcmp;
    StartWatching("127.0.0.1");
    EXPECT_TRUE(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label56")->styleSheet().isEmpty());
    EXPECT_FALSE(Control<QLabel>(*main, "Blocco_tracc")->isVisibleTo(main.get()));

    Ticks(99);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(main->Periodic().PingCountdown, 1);
    // No echo answered yet at the first display: red, and the first echo goes out.
    Ticks(1);
    EXPECT_TRUE(Red());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(main->Periodic().PingCountdown, 100);
    WaitForReply();
    EXPECT_TRUE(main->Periodic().BarcodeReaderOk);
    // The answer shows only at the next display.
    Ticks(99);
    EXPECT_TRUE(Red());
    EXPECT_EQ(requests, 1);
    Ticks(1);
    EXPECT_TRUE(Black());
    EXPECT_EQ(requests, 2);
    WaitForReply();
    Ticks(100);
    EXPECT_TRUE(Black());
}

TEST_F(ReaderWatch, AReaderThatDoesNotAnswerStaysRedUntilItAnswersAgain)
{
    if (!AnyIcmpSocket())
        GTEST_SKIP() << kNoIcmp;
    StartWatching("203.0.113.1");
    Ticks(100);
    // The tick has sent the echo and gone on without its reply.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(Control<Ping>(*main, "Ping2")->Waiting());
    EXPECT_FALSE(main->Periodic().BarcodeReaderOk);
    WaitForReply();
    EXPECT_FALSE(main->Periodic().BarcodeReaderOk);
    // The host comes back before the next echo goes out.
    Control<Ping>(*main, "Ping2")->SetTarget(QStringLiteral("127.0.0.1"));
    Ticks(100);
    EXPECT_TRUE(Red());
    WaitForReply();
    EXPECT_TRUE(main->Periodic().BarcodeReaderOk);
    EXPECT_TRUE(Red());
    Ticks(100);
    EXPECT_TRUE(Black());
    EXPECT_EQ(requests, 3);
}

TEST_F(ReaderWatch, WithTheBarcodeViewsHiddenNoEchoGoesOut)
{
    StartWatching("127.0.0.1", false);
    Ticks(250);
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(Control<Ping>(*main, "Ping2")->Waiting());
    EXPECT_EQ(main->Periodic().PingCountdown, 100);
    EXPECT_TRUE(Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "Label56")->styleSheet().isEmpty());
    EXPECT_FALSE(Control<QLabel>(*main, "Blocco_tracc")->isVisibleTo(main.get()));
}

TEST_F(ReaderWatch, WithoutAnIcmpSocketOneLogLineAndTheReaderShowsOff)
{
    if (IcmpRefused(Ping::SocketKind::Datagram).empty())
        GTEST_SKIP() << "ICMP datagram sockets are allowed here: no socket can be made to fail";
    StartWatching("127.0.0.1");
    // Only the socket that the kernel refuses here may be tried.
    Control<Ping>(*main, "Ping2")->SetSocketKind(Ping::SocketKind::Datagram);
    for (int display = 0; display < 3; ++display) {
        Ticks(100);
        WaitForReply();
    }
    Ticks(100);
    EXPECT_TRUE(Red());
    EXPECT_EQ(requests, 4);
    const QStringList lines = LogTexts().filter(QStringLiteral("ping lettore barcode:"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ping lettore barcode: nessun socket ICMP (socket ICMP datagram: ")))
        << lines[0].toStdString();
}

}  // namespace
