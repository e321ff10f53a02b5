// The boot-loader dialogue over a pseudo-terminal against the simulated unit's boot loader:
// images made by srec_cat are programmed and compared byte for byte with what the loader stored.
#include "ScaledClock.h"
#include "SimLink.h"
#include "SrecImage.h"
#include "TempDir.h"
#include "link/cQZ98.h"
#include "link/comQz8.h"

#include <QThread>
#include <chrono>
#include <gtest/gtest.h>

namespace {

// The start of the programmed window. It lies beyond the 16 bits an S1 record can address, so the
// expected image counts S1 addresses as offsets from it.
constexpr std::uint32_t kBase = 0x200200;

// Each test starts with the simulated unit already in its boot loader. Only the name of the image
// file is set here; a test that writes no file uploads a missing one.
class BootLoaderTest : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        sim.BootLoader().Enter();
        file = dir.File(QStringLiteral("qz8.mot"));
    }

    // Waits until cond holds, for at most seconds.
    template <class Cond>
    static bool WaitUntil(Cond cond, int seconds = 60)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        // The condition is tried before the deadline is looked at, so one that already holds
        // returns without a sleep.
        while (!cond()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QThread::msleep(2);
        }
        return true;
    }

    // The whole upload as the form runs it; false when the run command was not answered.
    bool Upload(comQz8& thread)
    {
        thread.ComNumber = 1;
        thread.start();
        thread.LoadImage(file);
        thread.StartProgramming();
        EXPECT_TRUE(WaitUntil([&] { return !thread.ProgramRequest(); }));
        // The order of these tests matters: RunImage sends the run command, so it is reached only
        // after programming without a failure and with a loaded image. This is why a refused file
        // leaves only "Q" in the log.
        const bool ran = thread.ProgrammingFailure() == comQz8::Failure::None && thread.ImageLength() > 0 &&
                         thread.RunImage();
        thread.RequestEnd();
        thread.wait();
        EXPECT_FALSE(thread.HasPort());
        return ran;
    }

    std::vector<std::string> WriteLines()
    {
        std::vector<std::string> out;
        for (const std::string& l : sim.BootLoader().Lines())
            if (!l.empty() && l[0] == 'W')
                out.push_back(l);
        return out;
    }

    TempDir dir;
    QString file;
};

TEST_F(BootLoaderTest, ImagesOfEveryLayoutAreProgrammedByteForByte)
{
    // The line count covers everything from the base to the highest address, rounded up to 32
    // bytes. For the gap, 0x200 + 0x40 = 576 bytes give 18 lines, the empty ones included. In the
    // case below the base, the first of 70 bytes falls outside and the other 69 need 3 lines.
    const struct {
        const char* name;
        std::vector<SrecBlock> blocks;
        int lines;
    } cases[] = {
        {"S3 only", {{kBase, 100, 4}}, 4},
        {"8 KiB", {{kBase, 8192, 4}}, 256},
        {"two lines exactly", {{kBase, 64, 4}}, 2},
        {"one byte into a second line", {{kBase, 33, 4}}, 2},
        {"S1 and S3", {{kBase, 200, 4}, {0x0040, 6, 2}}, 7},
        {"a gap", {{kBase, 0x80, 4}, {kBase + 0x200, 0x40, 4}}, 18},
        {"one byte below the base", {{kBase - 1, 70, 4}}, 3},
        {"the last line short", {{kBase, 65, 4}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SrecImage image(c.blocks, 7);
        ASSERT_TRUE(image.Write(dir, QStringLiteral("qz8.mot")));
        sim.BootLoader().ClearLog();
        // The run command of the previous case took the unit out of the boot loader, so it has to
        // enter again.
        sim.BootLoader().Enter();
        comQz8 thread;
        EXPECT_TRUE(Upload(thread));
        // The comparison includes the 0xFF bytes that fill gaps and the end of the last line.
        EXPECT_EQ(sim.BootLoader().Memory(), image.Programmed(kBase));
        const std::vector<std::string> lines = sim.BootLoader().Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Q");
        EXPECT_EQ(lines.back(), "R200200");
        const std::vector<std::string> w = WriteLines();
        ASSERT_EQ(int(w.size()), c.lines);
        for (size_t i = 0; i < w.size(); ++i) {
            char address[8];
            std::snprintf(address, sizeof address, "%06X", unsigned(kBase + 32 * i));
            // "W", six address digits and "10" make 9 characters, and the 32 bytes take 64 more.
            // The second line of an image starts with "W20022010".
            EXPECT_EQ(w[i].size(), 73u);  // 74 with the CR
            EXPECT_EQ(w[i].substr(0, 9), std::string("W") + address + "10");
        }
        QString reply;
        thread.GetReply(reply);
        EXPECT_EQ(reply, QStringLiteral("QZ8 BOOT 2.1\r"));
        EXPECT_EQ(sim.BootLoader().RunAddress(), std::optional<std::uint32_t>(kBase));
        EXPECT_FALSE(sim.BootLoader().Active());
    }
}

TEST_F(BootLoaderTest, ABadFileIsRefusedBeforeAnyLineGoesOut)
{
    const SrecImage image({{kBase, 256, 4}});
    ASSERT_TRUE(image.Write(dir, QStringLiteral("good.mot")));
    const QList<QByteArray> good = dir.Read(QStringLiteral("good.mot")).split('\n');
    ASSERT_GT(good.size(), 5);
    // Replaces the piece at index 3, the fourth line of the file, hence the 4 expected from
    // LoadErrorLine. The CR is put back because the replacement was trimmed, while the other
    // pieces kept theirs through the split.
    auto withThird = [&](const QByteArray& third) {
        QByteArray text;
        for (int i = 0; i < good.size(); ++i)
            text += (i == 3 ? third + "\r" : good[i]) + (i + 1 < good.size() ? "\n" : "");
        return text;
    };
    QByteArray line = good[3].trimmed();
    QByteArray badSum = line;
    // The last digit changes but stays a hex digit, so the checksum is what fails and not the
    // character test.
    badSum[badSum.size() - 1] = badSum.back() == 'A' ? 'B' : 'A';
    QByteArray notHex = line;
    notHex[30] = 'x';
    // One byte, two digits, is cut off while the count at the head of the record stays the same.
    const QByteArray shortLine = line.left(line.size() - 2);
    const struct {
        const char* name;
        QByteArray text;
        TMotorola::LoadError error;
    } cases[] = {
        {"a bad checksum", withThird(badSum), TMotorola::LoadError::Checksum},
        {"a non-hex character", withThird(notHex), TMotorola::LoadError::NotHex},
        {"a count that does not match", withThird(shortLine), TMotorola::LoadError::Length},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dir.Write(QStringLiteral("qz8.mot"), c.text));
        sim.BootLoader().ClearLog();
        comQz8 thread;
        EXPECT_FALSE(Upload(thread));
        EXPECT_EQ(thread.ImageLength(), 0);
        EXPECT_EQ(thread.LoadError(), c.error);
        EXPECT_EQ(thread.LoadErrorLine(), 4);
        EXPECT_EQ(sim.BootLoader().Lines(), std::vector<std::string>{"Q"});
        EXPECT_TRUE(sim.BootLoader().Memory().empty());
    }
}

TEST_F(BootLoaderTest, AMissingImageStillAsksTheKernelVersion)
{
    sim.BootLoader().SetVersion("K 3.04");
    comQz8 thread;
    EXPECT_FALSE(Upload(thread));
    EXPECT_EQ(thread.LoadError(), TMotorola::LoadError::Missing);
    QString reply;
    thread.GetReply(reply);
    EXPECT_EQ(reply, QStringLiteral("K 3.04\r"));
    EXPECT_EQ(sim.BootLoader().Lines(), std::vector<std::string>{"Q"});
}

TEST_F(BootLoaderTest, PortZeroEndsTheThreadAtOnce)
{
    ASSERT_TRUE(SrecImage({{kBase, 64, 4}}).Write(dir, QStringLiteral("qz8.mot")));
    comQz8 thread;
    thread.ComNumber = 0;
    thread.start();
    thread.LoadImage(file);
    // The thread ends without RequestEnd, so the image asked for is never loaded.
    EXPECT_TRUE(thread.wait(10000));
    EXPECT_FALSE(thread.HasPort());
    EXPECT_EQ(thread.ImageLength(), 0);
    EXPECT_TRUE(sim.BootLoader().Lines().empty());
}

TEST_F(BootLoaderTest, RefusedLinesAreSentOnceAndTheProgrammingGoesOn)
{
    const SrecImage image({{kBase, 32 * 6, 4}});
    ASSERT_TRUE(image.Write(dir, QStringLiteral("qz8.mot")));
    sim.BootLoader().SetBadAck("?", 2);
    comQz8 thread;
    EXPECT_TRUE(Upload(thread));
    EXPECT_EQ(WriteLines().size(), 6u);
    // The setting spoils the answers from the second line on: of six lines one is accepted and
    // five are refused. Six writes in all show that none was repeated.
    EXPECT_EQ(thread.RejectedLines(), 5);
    EXPECT_EQ(thread.ProgrammingFailure(), comQz8::Failure::None);
    EXPECT_EQ(sim.BootLoader().Memory(), image.Programmed(kBase));
}

TEST_F(BootLoaderTest, AnUnansweredQueryIsAskedAgainBetweenTheLines)
{
    ScaledClock fast(4.0);
    const SrecImage image({{kBase, 32 * 3, 4}});
    ASSERT_TRUE(image.Write(dir, QStringLiteral("qz8.mot")));
    sim.BootLoader().IgnoreQuery(true);
    comQz8 thread;
    EXPECT_TRUE(Upload(thread));
    const std::vector<std::string> lines = sim.BootLoader().Lines();
    ASSERT_GE(lines.size(), 7u);
    // While no version has come, a query goes out ahead of each of the three lines: Q W Q W Q W,
    // with the run command last.
    for (size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(lines[i], "Q") << i;
        EXPECT_EQ(lines[i + 1].substr(0, 1), "W") << i;
    }
    EXPECT_EQ(lines.back(), "R200200");
    EXPECT_EQ(sim.BootLoader().Memory(), image.Programmed(kBase));
    QString reply;
    thread.GetReply(reply);
    EXPECT_TRUE(reply.isEmpty());
    EXPECT_TRUE(sim.Lines().empty()) << "nothing goes to the new firmware after the run command";
}

TEST_F(BootLoaderTest, ALoaderThatStopsAnsweringEndsTheProgramming)
{
    ScaledClock fast(4.0);  // the reply bound passes in a quarter of its time
    ASSERT_TRUE(SrecImage({{kBase, 32 * 20, 4}}).Write(dir, QStringLiteral("qz8.mot")));
    sim.BootLoader().StopAnsweringAfter(3);
    comQz8 thread;
    // The steps of Upload are written out here because Upload would skip RunImage after a failure,
    // and this test needs that call.
    thread.ComNumber = 1;
    thread.start();
    thread.LoadImage(file);
    thread.StartProgramming();
    ASSERT_TRUE(WaitUntil([&] { return !thread.ProgramRequest(); }));
    EXPECT_EQ(thread.ProgrammingFailure(), comQz8::Failure::NoAnswer);
    // Three lines are answered and the fourth is not, yet the address has already moved past it:
    // 0x200200 + 4 * 32 = 0x200280.
    EXPECT_EQ(thread.GetCurrentAddress(), qint32(kBase + 4 * 32));
    EXPECT_EQ(WriteLines().size(), 4u);
    // The run command is asked for a bounded time only.
    EXPECT_FALSE(thread.RunImage());
    thread.RequestEnd();
    EXPECT_TRUE(thread.wait(30000));
    EXPECT_FALSE(thread.HasPort());
    EXPECT_FALSE(sim.BootLoader().RunAddress().has_value());
}

TEST_F(BootLoaderTest, EndingTheThreadStopsAfterTheLineInProgress)
{
    ASSERT_TRUE(SrecImage({{kBase, 32 * 400, 4}}).Write(dir, QStringLiteral("qz8.mot")));
    // 400 lines of 74 characters take about 15 seconds at this rate, so the request to end arrives
    // long before the image is through.
    sim.BootLoader().SetBytesPerSecond(1920);
    comQz8 thread;
    thread.ComNumber = 1;
    thread.start();
    thread.LoadImage(file);
    thread.StartProgramming();
    ASSERT_TRUE(sim.BootLoader().WaitForProgramLines(3, 30000));
    thread.RequestEnd();
    EXPECT_TRUE(thread.wait(30000));
    EXPECT_FALSE(thread.HasPort());
    const size_t sent = WriteLines().size();
    EXPECT_LT(sent, 400u);
    // The address moves by 32 for each line sent, so it must agree with the log even when the
    // upload is cut short. The count is taken after the thread has ended and can no longer change.
    EXPECT_EQ(thread.GetCurrentAddress(), qint32(kBase + 32 * sent));
    EXPECT_FALSE(sim.BootLoader().RunAddress().has_value());
}

TEST_F(BootLoaderTest, PollsAreAnsweredAgainAfterTheUpload)
{
    ASSERT_TRUE(SrecImage({{kBase, 96, 4}}).Write(dir, QStringLiteral("qz8.mot")));
    {
        // Inside the boot loader a status poll gets the loader's prompt, which does not parse as a
        // state. The link is closed before the upload thread opens the same port.
        cQZ98 link(1, 19200);
        ASSERT_TRUE(link.Open());
        EXPECT_FALSE(link.ReadState(cQZ98::kShortReply));
        EXPECT_TRUE(link.LastStatusReply().contains(QStringLiteral("$>")));
        link.Close();
    }
    comQz8 thread;
    EXPECT_TRUE(Upload(thread));
    cQZ98 link(1, 19200);
    ASSERT_TRUE(link.Open());
    sim.SetState(1);
    EXPECT_TRUE(link.ReadState(cQZ98::kShortReply));
    EXPECT_TRUE(link.StateWellFormed());
    EXPECT_EQ(link.StateReply().State, QStringLiteral("1"));
}

// The width is a minimum: shorter values are filled with zeros, and a seven-digit value keeps all
// its digits at width 6.
TEST(HexTextTest, PadsUpperCaseDigits)
{
    EXPECT_EQ(comQz8::HexText(0x200200, 6), QStringLiteral("200200"));
    EXPECT_EQ(comQz8::HexText(0xab, 4), QStringLiteral("00AB"));
    EXPECT_EQ(comQz8::HexText(0x1234567, 6), QStringLiteral("1234567"));
}

}  // namespace
