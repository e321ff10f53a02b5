// The cup count through the simulated unit: the start bytes, the acknowledgement, the count lines
// as they come (one split over two writes), and the stop.
#include "OpenLinkTest.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"

#include <QThread>

namespace {

class CupCountLink : public OpenLinkTest {
protected:
    // The next whole count line, waiting for it a bounded time.
    QString NextLine()
    {
        const double until = Clock::MonotonicSeconds() + 10;
        QString line;
        while ((line = link->ReadCupCountLine(10)).isEmpty() && Clock::MonotonicSeconds() < until)
            QThread::msleep(2);
        return line;
    }
};

TEST_F(CupCountLink, StartBytesPadTheCountToThreeDigits)
{
    const struct {
        qint32 count;
        std::string bytes;
    } cases[] = {{5, "y005\r"}, {100, "y100\r"}, {1234, "y1234\r"}};
    for (const auto& c : cases) {
        sim.ClearLog();
        EXPECT_TRUE(link->StartCupCount(c.count, 10000)) << c.count;
        EXPECT_TRUE(sim.CupCount().Running());
        EXPECT_TRUE(link->StopCupCount());
        EXPECT_EQ(SettledBytes(sim), c.bytes + "\x1b\r") << c.count;
        EXPECT_FALSE(sim.CupCount().Running());
    }
    EXPECT_TRUE(messages.Entries().empty());
}

TEST_F(CupCountLink, LinesAsTheyComeASplitLineJoined)
{
    sim.CupCount().SetCups(123);
    ASSERT_TRUE(link->StartCupCount(100, 10000));
    sim.CupCount().Passage();
    EXPECT_EQ(NextLine(), QStringLiteral("y 0000\r"));
    sim.CupCount().Passage(3);  // "y 0" then "123\r"
    EXPECT_EQ(NextLine(), QStringLiteral("y 0123\r"));
    EXPECT_TRUE(link->ReadCupCountLine(0).isEmpty());
    link->StopCupCount();
}

TEST_F(CupCountLink, AnUnansweredStartFails)
{
    sim.SetSilent(true);
    EXPECT_FALSE(link->StartCupCount(100, 200));
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il comando y non è stato trasmesso correttamente")});
}

}  // namespace
