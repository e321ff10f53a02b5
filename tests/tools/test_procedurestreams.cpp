// The simulator's test procedures without a terminal: which lines start them, the frame layouts,
// the cell replies and the faults, as written.
#include "tools/unitsim/ProcedureStreams.h"

#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// The streams' writer stores each write as one entry, so the tests can see where one write ends
// and the next begins. The mutex and the list stand before the streams: members are destroyed in
// reverse order, so the streams' destructor ends its thread while the writer's targets still
// exist.
class ProcedureStreamsTest : public ::testing::Test {
protected:
    // At rate 0 the procedure's thread waits for its stop and sends nothing, so frames come from
    // EmitFrames on the test's own thread and their order is fixed.
    ProcedureStreamsTest() { streams.SetRate(0); }
    std::vector<std::string> Writes()
    {
        std::lock_guard l(mutex);
        return writes;
    }
    std::mutex mutex;
    std::vector<std::string> writes;
    ProcedureStreams streams{[this](const std::string& bytes) {
        std::lock_guard l(mutex);
        writes.push_back(bytes);
    }};
};

TEST_F(ProcedureStreamsTest, StartLinesAndTheirAnswers)
{
    struct Case {
        std::string line;
        char starts;
        std::optional<std::string> answer;
    } cases[] = {
        {"O1300", 'O', ""},  // the simulator adds the CR: the whole line comes back
        {"O21000", 'O', ""},
        {"O1", 0, std::nullopt},  // no threshold: not a trace start
        {"O1x00", 0, std::nullopt},
        {"N050", 'N', std::nullopt},
        {"P1000", 'P', std::nullopt},
        {"S", 'S', "S"},
        {"T", 'T', "T000000000010002000300040005"},
        {"S1", 0, std::nullopt},
        {"P", 0, std::nullopt},
        {"Q", 0, "051204980505052000001003"},
        {"R", 0, "004000410039004200000044"},
        {"R001003", 0, std::nullopt},  // the cup tare table is not a cell request
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(streams.Reply(c.line), c.answer);
        // For a line that starts nothing this returns early, and Running stays 0 because the turn
        // before ended with Stop.
        streams.AfterLine(c.line);
        EXPECT_EQ(streams.Running(), c.starts);
        if (c.starts) {
            EXPECT_EQ(streams.Argument(), c.line.substr(1));
        }
        streams.Stop();
    }
}

TEST_F(ProcedureStreamsTest, FrameLayouts)
{
    const std::string trace = streams.Frame('O', "1300", 7);
    ASSERT_EQ(trace.size(), 417u);  // 418 with its CR
    EXPECT_EQ(trace.substr(1, 4), "0007");
    int lo = 9999, hi = 0;
    // The samples begin at offset 13, after the letter and three four-digit fields: 1 + 12 + 101 *
    // 4 = 417.
    for (int k = 0; k < 101; ++k) {
        const int s = std::stoi(trace.substr(13 + 4 * size_t(k), 4));
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_EQ(std::stoi(trace.substr(5, 4)), lo);
    EXPECT_EQ(std::stoi(trace.substr(9, 4)), hi);

    // "N" frame 9 with 16 cups: line (9 - 1) % 6 + 1 = 3, cup 9, a minus because 9 divides by 3,
    // value 9 * 7 = 63.
    struct Case {
        char letter;
        std::string argument;
        int index;
        std::string frame;
    } cases[] = {
        {'N', "050", 1, "N10001+007"},
        {'N', "050", 9, "N30009-063"},
        {'P', "1000", 7, "P1000210391005"},
        {'S', "", 2, "S2000200500322"},
        {'T', "", 12, "T012044400030004000500060007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(streams.Frame(c.letter, c.argument, c.index), c.frame) << c.letter << c.index;
}

TEST_F(ProcedureStreamsTest, FramesAndFaultsAsWritten)
{
    streams.AfterLine("P1000");
    streams.EmitFrames(1);
    streams.LineBeforeNextFrame();
    // The pending line and the burst share one emission: the line leads and frames 2 to 4 follow
    // in the same write.
    streams.BurstNextFrames(3);
    streams.EmitFrames(1);
    streams.SplitNextFrame(5, 0);
    streams.EmitFrames(1);
    const auto f = [&](int i) { return streams.Frame('P', "1000", i) + "\r"; };
    EXPECT_EQ(Writes(),
              (std::vector<std::string>{f(1), "12 34 56\r" + f(2) + f(3) + f(4), f(5).substr(0, 5), f(5).substr(5)}));
    // 1 + 3 + 1 frames in four writes: a burst counts all its frames, a split adds a write but no
    // frame.
    EXPECT_EQ(streams.FramesSent(), 5);
    streams.Stop();
    streams.EmitFrames(1);  // stopped: nothing more
    EXPECT_EQ(Writes().size(), 4u);

    streams.WrongLengthCellReply(28);
    EXPECT_EQ(streams.Reply("Q")->size(), 28u);
    EXPECT_EQ(streams.Reply("Q")->size(), 24u);  // once
}

}  // namespace
