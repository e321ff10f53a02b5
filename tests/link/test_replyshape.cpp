// The shape of the status and totals replies: a complete reply fills its record by position either
// way, and says whether its numbers are digits where the unit puts numbers.
#include "OpenLinkTest.h"
#include "link/cQZ98.h"

#include <string>

namespace {

class ReplyShape : public OpenLinkTest {};

TEST_F(ReplyShape, StatusReplyWithNonDigitsWhereNumbersBelongIsFlagged)
{
    struct Case {
        const char* line;
        bool shaped;
    } cases[] = {
        {"40512300170002", true},  {"40512300170002001002003004005", true},  // the fc block is not checked
        {"405123X0170002", true},                                            // nor the unused flag
        {"X0512300170002", false}, {"40A12300170002", false},
        {"405 2300170002", false}, {"4051230017000x", false},
        {"4051230017000", false},                // one character short: the CR falls into the bad cups
        {"3071", false},           {"", false},  // CR alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sim.SetStatusLine(c.line);
        ASSERT_TRUE(link->ReadState(cQZ98::kShortReply));
        EXPECT_EQ(link->StateWellFormed(), c.shaped);
    }
}

TEST_F(ReplyShape, TotalsReplyNeedsFifteenEightDigitTotalsAndTheCr)
{
    std::string good;
    for (int g = 1; g <= 15; ++g)
        good += std::string(7, '0') + char('0' + g % 10);
    struct Case {
        const char* name;
        std::string reply;
        bool shaped;
    } cases[] = {
        {"whole", good, true},
        {"a letter in grade 3", good.substr(0, 17) + "A" + good.substr(18), false},
        {"a blank in grade 15", good.substr(0, 112) + " " + good.substr(113), false},
        {"one digit short", good.substr(0, 119), false},
        {"one digit more", good + "0", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.SetLineHandler([&c](const std::string& line) -> std::optional<std::string> {
            if (line == "V2" || line == "v2")
                return c.reply;
            return std::nullopt;
        });
        ASSERT_TRUE(link->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2")));
        EXPECT_EQ(link->TotalsWellFormed(), c.shaped);
        ASSERT_TRUE(link->RequestTotals2(cQZ98::kAutoTotals, QStringLiteral("2")));
        EXPECT_EQ(link->Totals2WellFormed(), c.shaped);
    }
    EXPECT_EQ(link->TotalsReply().Totali[1], QStringLiteral("\r"));  // the damaged reply still fills by position
    EXPECT_TRUE(messages.Entries().empty());
}

}  // namespace
