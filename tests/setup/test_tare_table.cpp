// The cup tare table read from the simulated unit into the grid, and each faulty reply keeping the
// grid it had.
#include "FormControl.h"
#include "SimLink.h"
#include "link/cQZ98.h"
#include "platform/ModalForm.h"
#include "setup/TTrasfView.h"
#include "setup/Ttabtara.h"
#include "tools/unitsim/TareTableSim.h"

#include <QProgressBar>
#include <QTableWidget>

namespace {

class TareTableTest : public SimLinkTest {
protected:
    // The handler runs the real modal loop, so the transfer window works as it does in use. The
    // callback records each hold and release in order.
    void SetUp() override
    {
        SimLinkTest::SetUp();
        link = std::make_unique<cQZ98>(1, 19200);
        ASSERT_TRUE(link->Open());
        SetModalHandler([](QDialog& form) { return form.exec(); });
        table.SetLink(link.get(), &transfer, [this](bool hold) { holds.push_back(hold); });
    }
    // The link is destroyed while the simulator still exists, before the base class takes it down.
    void TearDown() override
    {
        SetModalHandler({});
        link.reset();
        SimLinkTest::TearDown();
    }
    void Open(int cups) { table.SetCups(cups); }
    // A cell that was never filled has no item and reads as an empty text, so a missing value
    // fails a comparison and does not crash the test.
    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = Control<QTableWidget>(table, QStringLiteral("StringGrid1"))->item(row, column);
        return item ? item->text() : QString();
    }
    // Cup c stands in row c - 1, with its number in column 0 and its six tares in columns 1 to 6.
    void ExpectSimTares(int cups)
    {
        for (int c = 1; c <= cups; ++c) {
            EXPECT_EQ(Cell(c - 1, 0), QString::number(c));
            for (int l = 1; l <= 6; ++l)
                EXPECT_EQ(Cell(c - 1, l), QString::fromStdString(TareTableSim::Tare(c, l))) << c << " " << l;
        }
    }

    std::unique_ptr<cQZ98> link;
    TTrasfView transfer;
    Ttabtara table;
    std::vector<bool> holds;
};

TEST_F(TareTableTest, ThreeCupsReadIntoTheGrid)
{
    Open(3);
    ASSERT_TRUE(table.Transfer1());
    EXPECT_EQ(Control<QTableWidget>(table, QStringLiteral("StringGrid1"))->rowCount(), 3);
    ExpectSimTares(3);
    EXPECT_EQ(Control<QProgressBar>(transfer, QStringLiteral("ProgressBar1"))->value(), 100);
    // The hold is taken once before the transfer and released once after it.
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
    // The request carries the first and last cup in three digits each: "001" and "003" for three
    // cups.
    EXPECT_EQ(sim.Lines().back(), "R001003");
    EXPECT_TRUE(messages.Texts(MessageKind::Error).empty());
}

TEST_F(TareTableTest, FaultyReplyKeepsTheGrid)
{
    Open(3);
    // A good read comes first, so the faulty ones have a filled grid to keep.
    ASSERT_TRUE(table.Transfer1());
    const struct {
        const char* name;
        std::function<void(UnitSim&)> fault;
        QString text;
    } cases[] = {
        {"no reply", [](UnitSim& s) { s.TareTable().SetNoReply(true); },
         QStringLiteral("Nessuna risposta dalla centralina: la tabella tara non è stata letta")},
        {"short reply", [](UnitSim& s) { s.TareTable().SetShortReply(2); },
         QStringLiteral("Risposta incompleta dalla centralina: la tabella tara non è stata letta")},
        {"lost CR", [](UnitSim& s) { s.LateReplyCR(-1); },
         QStringLiteral("Risposta incompleta dalla centralina: la tabella tara non è stata letta")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        holds.clear();
        c.fault(sim);
        EXPECT_FALSE(table.Transfer1());
        // The two table faults are withdrawn after each case so that one does not carry over into
        // the next. The lost CR is not reset here, and its case stands last.
        sim.TareTable().SetNoReply(false);
        sim.TareTable().SetShortReply(-1);
        EXPECT_FALSE(transfer.isVisible());
        EXPECT_EQ(messages.Texts(MessageKind::Error), (std::vector<QString>{c.text}));
        // The hold must be released on the failing path too.
        EXPECT_EQ(holds, (std::vector<bool>{true, false}));
        ExpectSimTares(3);
    }
}

TEST_F(TareTableTest, CupCountOutsideTheTableIsRefused)
{
    EXPECT_EQ(Ttabtara::RequestArgument(7), QStringLiteral("001007"));
    EXPECT_EQ(Ttabtara::RequestArgument(120), QStringLiteral("001120"));
    EXPECT_EQ(Ttabtara::RequestArgument(999), QStringLiteral("001999"));
    // Zero and -1 lie below the first cup, and 1000 no longer fits the three digits of the
    // request.
    for (int cups : {0, -1, 1000}) {
        SCOPED_TRACE(cups);
        messages.Clear();
        EXPECT_TRUE(Ttabtara::RequestArgument(cups).isEmpty());
        table.SetCups(cups);
        EXPECT_FALSE(table.Transfer1());
        EXPECT_EQ(messages.Texts(MessageKind::Error).size(), 1u);
    }
    // The refusal comes before any hold is taken and before a byte goes to the unit.
    EXPECT_TRUE(holds.empty());
    EXPECT_TRUE(sim.Raw().empty());
}

}  // namespace
