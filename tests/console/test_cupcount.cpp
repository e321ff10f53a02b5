// "Conteggio Tazze" through the whole console: the dialog shows the unit's count lines as they
// come, Salva stores the count in c31.cfg and in the next board initialisation's "C" line, Cancel
// and a count of 0 store nothing.
#include "FormControl.h"
#include "SimLink.h"
#include "TMainTestAccess.h"
#include "UnitOnFixture.h"
#include "platform/ModalForm.h"
#include "setup/TConteggioTaz.h"

#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <functional>

namespace {

// "C" and the configuration string of a folder without c31.cfg.
const std::string kConfigLine = "C4151000020602060206020602060206010001000100010001000100011002020202020202020202020202"
                                "0202020202020202020202020202020202L50";

class CupCount : public UnitOnFixture {
protected:
    TConteggioTaz& form() { return *forms->ConteggioTaz; }
    // Runs the dialog's reads until the condition holds.
    bool IdleUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 1000; ++i) {
            if (condition())
                return true;
            form().ApplicationEvents1Idle();
            QThread::msleep(2);
        }
        return condition();
    }
    // Opens the dialog, presses "Inizia", passes the marked cup `passages` times and closes it
    // with `result`.
    void Count(int cups, int passages, int result)
    {
        sim.CupCount().SetCups(cups);
        SetModalHandler([&](QDialog& dialog) {
            EXPECT_EQ(&dialog, &form());
            EXPECT_EQ(main->Link().LoopMode, LoopMode::Hold);
            Control<QPushButton>(form(), QStringLiteral("Button1"))->click();
            // The start goes on from the idle timer when the unit's answer takes longer than a step.
            EXPECT_TRUE(
                IdleUntil([&] { return Control<QPushButton>(form(), QStringLiteral("Button2"))->isEnabled(); }));
            EXPECT_TRUE(Control<QLabel>(form(), QStringLiteral("Label3"))->isEnabled());
            sim.CupCount().Passage();
            EXPECT_TRUE(IdleUntil([&] { return Control<QLabel>(form(), QStringLiteral("Label4"))->isEnabled(); }));
            EXPECT_EQ(Control<QLineEdit>(form(), QStringLiteral("Edit1"))->text(), QStringLiteral("0000"));
            if (passages > 1) {
                sim.CupCount().Passage(4);  // a line in two writes
                const QString shown = QStringLiteral("%1").arg(cups, 4, 10, QLatin1Char('0'));
                EXPECT_TRUE(
                    IdleUntil([&] { return Control<QLineEdit>(form(), QStringLiteral("Edit1"))->text() == shown; }));
            }
            return result;
        });
        main->Item(QStringLiteral("ConteggioTazze1"))->trigger();
        SetModalHandler({});
    }
    size_t Lines(const std::string& line) const { return ConsoleFixture::Count(line); }
    QByteArray Cups() const { return File(QStringLiteral("c31.cfg")).mid(7, 4); }
};

TEST_F(CupCount, SalvaStoresTheCountAndTheNextBoardInitialisationSendsIt)
{
    Count(123, 2, QDialog::Accepted);
    EXPECT_EQ(form().CountedCups(), 123);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_TRUE(main->Link().LineCountChanged);
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.CupsPerLine, 123);
    EXPECT_EQ(Cups(), QByteArray("0123"));
    // Salva stopped the running count first.
    EXPECT_EQ(SettledBytes(sim), "y100\r\x1b\r");
    EXPECT_FALSE(sim.CupCount().Running());
    EXPECT_TRUE(messages.Entries().empty());

    std::string expected = kConfigLine;
    expected.replace(0, 7, "C415123");
    for (int i = 0; i < 3 && Lines(expected) == 0; ++i) {
        NextPoll();
        sim.WaitForLines(sim.Lines().size() + 1, 2000);
    }
    EXPECT_EQ(Lines(expected), 1u);
    sim.WaitForLines(sim.Lines().size() + 1, 2000);
    const std::vector<std::string> lines = sim.Lines();
    const auto c = std::find(lines.begin(), lines.end(), expected);
    ASSERT_NE(c, lines.end());
    EXPECT_NE(std::find(c, lines.end(), "Z"), lines.end());
    EXPECT_FALSE(main->Link().LineCountChanged);
}

TEST_F(CupCount, CancelStoresNothingAndStopsTheCount)
{
    Count(123, 2, QDialog::Rejected);
    EXPECT_EQ(form().CountedCups(), 123);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.CupsPerLine, 100);
    EXPECT_FALSE(dir.Exists(QStringLiteral("c31.cfg")));
    EXPECT_FALSE(main->Link().LineCountChanged);
    EXPECT_EQ(SettledBytes(sim), "y100\r\x1b\r");
    // After closing, count lines are no longer read.
    EXPECT_EQ(form().UnitLink(), nullptr);
}

TEST_F(CupCount, ACountOfZeroIsNotStored)
{
    Count(0, 1, QDialog::Accepted);
    EXPECT_EQ(form().CountedCups(), 0);
    EXPECT_EQ(TMainTestAccess::State(*main).Machine.CupsPerLine, 100);
    EXPECT_FALSE(dir.Exists(QStringLiteral("c31.cfg")));
    EXPECT_FALSE(main->Link().LineCountChanged);
    EXPECT_EQ(messages.Count(MessageKind::Error), 1);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
}

}  // namespace
