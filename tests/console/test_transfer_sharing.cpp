// The program transfer shares the port with everything else that talks to the unit: it waits at
// its next line while a service tool or a handler holds the port, and at a line the unit did not
// echo while the unit is off; every line and every preload goes out once the port is its own again.
// With the unit off the loop's ticks stay short and its polls keep coming.
#include "ConsoleFixture.h"
#include "FormControl.h"
#include "LineMarker.h"
#include "SortingProgram.h"
#include "SwitchableClock.h"
#include "TMainTestAccess.h"
#include "platform/ModalForm.h"
#include "setup/TTestMem.h"
#include "setup/TTrasfView.h"
#include "setup/Ttabtara.h"
#include "storage/ProgramsFile.h"
#include "storage/TextHelpers.h"
#include "tools/unitsim/TareTableSim.h"

#include <QDialog>
#include <QTableWidget>
#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

std::string Two(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

class TransferSharing : public ConsoleFixture {
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        sim.Procedures().SetRate(0);
    }
    void TearDown() override
    {
        SetModalHandler({});
        ConsoleFixture::TearDown();
    }
    // Program 7: bounds 80, 90, ... and 999 on top; grade g to exit g, packed by weight.
    void StoreProgram()
    {
        TProgramRecord p;
        FillSortingProgram(p, QStringLiteral("P7"));
        const TProgramRecord kept = TMainTestAccess::State(*main).Program;
        TMainTestAccess::State(*main).Program = p;
        QString error;
        ASSERT_TRUE(SaveProgramToFile(TMainTestAccess::State(*main), 7, &error)) << error.toStdString();
        TMainTestAccess::State(*main).Program = kept;
    }
    // qz7.tmp of lot 0 of program 7, grade k holding 1000 k grams.
    void StoreRunState()
    {
        QByteArray file = "   0\r\n   7\r\n";
        for (const char* text : {"P01", "ROSSI", "L1", "NOTA", "100", "0", "0"})
            file += QByteArray(text) + "\r\n";
        for (int k = 1; k <= 12; ++k)
            file += QByteArray::number(1000 * k) + "\r\n";
        ASSERT_TRUE(dir.Write(QStringLiteral("qz7.tmp"), file));
    }
    // The console started on a unit in state 2, and its first poll made.
    void StartOnWaitingUnit()
    {
        UnitSim::Machine m;
        m.state = 2;
        sim.SetMachine(m);
        Start();
        NextPoll();
    }
    // The console on a unit in state 2, the lot of the run state started and its first lines sent:
    // F, the tick without a line, G1 to G3.
    void StartLotAndSendFiveTicks()
    {
        StoreProgram();
        StoreRunState();
        StartOnWaitingUnit();
        ASSERT_TRUE(main->Link().ControlUnitOn);
        sim.ClearLog();
        messages.Clear();
        TMainTestAccess::StartLot(*main, 0);
        ASSERT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
        Ticks(5);
        ASSERT_TRUE(sim.WaitForLines(4, 5000));
    }
    static bool IsTransferLine(const std::string& l)
    {
        return (l.size() > 1 && (l[0] == 'F' || l[0] == 'G' || l[0] == 'H')) || l.rfind("V8C", 0) == 0;
    }
    Lines TransferLines() const
    {
        Lines out;
        for (const std::string& l : sim.Lines())
            if (IsTransferLine(l))
                out.push_back(l);
        return out;
    }
    // Every line of the program and every preload went out whole, once each, in order.
    void ExpectWholeTransfer(bool preloads = true)
    {
        const Lines t = TransferLines();
        ASSERT_EQ(t.size(), preloads ? 43u : 31u);
        EXPECT_EQ(t[0].substr(0, 11), "F0700800090");
        EXPECT_EQ(t[0].size(), 67u);
        for (int g = 1; g <= 15; ++g) {
            std::string exits = Two(g);
            for (int a = 2; a <= 16; ++a)
                exits += "00";
            EXPECT_EQ(t[size_t(g)], "G" + Two(g) + exits);
            EXPECT_EQ(t[size_t(15 + g)], "H" + Two(g) + "1000000");
        }
        if (!preloads)
            return;
        for (int k = 1; k <= 12; ++k) {
            const std::string total = std::to_string(1000 * k);
            EXPECT_EQ(t[size_t(30 + k)], "V8C" + Two(k) + std::string(8 - total.size(), '0') + total);
        }
    }
    // The position of the first line equal to `line` at or after `from`.
    size_t Find(const std::string& line, size_t from = 0) const
    {
        const Lines l = sim.Lines();
        return size_t(std::find(l.begin() + long(std::min(from, l.size())), l.end(), line) - l.begin());
    }
    std::vector<QString> Errors() const { return messages.Texts(MessageKind::Error); }
    // Every byte the console wrote so far has reached the simulator. Each marker is new, and holds
    // no character that a command's first echo could be taken from.
    void Settle()
    {
        ++markers_;
        ASSERT_NE(MarkAndWait(sim, "~~" + std::string(size_t(markers_), '#')), std::string::npos);
    }
    int markers_ = 0;
};

TEST_F(TransferSharing, StoredTestOpenedDuringATransferHoldsItAtItsNextLine)
{
    StartLotAndSendFiveTicks();
    bool shown = false;
    SetModalHandler([&](QDialog& form) {
        shown = &form == TMainTestAccess::Forms(*main).TestMem;
        EXPECT_EQ(main->Link().LoopMode, LoopMode::StoredTest);
        Ticks(20);  // the loop runs on while the test is open
        return int(QDialog::Rejected);
    });
    main->Item(QStringLiteral("Memorizzato1"))->trigger();
    SetModalHandler({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    Ticks(60);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_TRUE(sim.WaitForLines(4 + 3 + 39, 5000));
    ExpectWholeTransfer();
    // The test's tares, start and stop came between G3 and G4, with no line of the transfer inside.
    const Lines lines = sim.Lines();
    const size_t start = Find("S");
    const size_t stop = Find("\x1b", start);
    ASSERT_LT(stop, lines.size());
    ASSERT_GE(start, 2u);
    EXPECT_EQ(lines[start - 1], "R");
    EXPECT_EQ(lines[start - 2].substr(0, 3), "G03");
    for (size_t i = start; i < stop; ++i)
        EXPECT_FALSE(IsTransferLine(lines[i])) << lines[i];
    size_t next = stop;
    while (next < lines.size() && !IsTransferLine(lines[next]))
        ++next;
    ASSERT_LT(next, lines.size());
    EXPECT_EQ(lines[next].substr(0, 3), "G04");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TransferSharing, TareTableReadDuringATransferGetsItsReply)
{
    StoreProgram();
    StartOnWaitingUnit();
    sim.ClearLog();
    messages.Clear();
    TMainTestAccess::SendProgram(*main, 7);
    Ticks(3);  // F, the tick without a line, G1
    ASSERT_TRUE(sim.WaitForLines(2, 5000));
    bool tableShown = false;
    SetModalHandler([&](QDialog& form) {
        if (&form == TMainTestAccess::Forms(*main).TrasfView) {
            // The loop's timer fires while the reply comes in; then the dialog collects it.
            Ticks(5);
            return form.exec();
        }
        tableShown = &form == TMainTestAccess::Forms(*main).tabtara;
        return int(QDialog::Rejected);
    });
    TMainTestAccess::TabellaTara1Click(*main);
    SetModalHandler({});
    ASSERT_TRUE(tableShown);
    const QTableWidget* grid = Control<QTableWidget>(TMainTestAccess::Forms(*main).tabtara,
                                                     QStringLiteral("StringGrid1"));
    for (int line = 1; line <= 6; ++line)
        EXPECT_EQ(grid->item(0, line)->text(), QString::fromStdString(TareTableSim::Tare(1, line)));
    EXPECT_EQ(main->Link().LoopMode, LoopMode::Poll);
    Ticks(40);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_TRUE(sim.WaitForLines(2 + 1 + 29, 5000));
    ExpectWholeTransfer(false);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TransferSharing, LineTheUnitDoesNotEchoWaitsForTheUnitThenEverythingFollows)
{
    SwitchableClock clock;
    StartLotAndSendFiveTicks();
    sim.SetSilent(true);
    clock.SetFactor(50);  // the wait for G4's echo is meant to run out
    Ticks(1);             // G4 gets no echo: the transfer waits at it
    clock.SetFactor(1);
    EXPECT_TRUE(main->Transfer().WaitsForUnit);
    Settle();
    const size_t polls = Polls();
    Ticks(36);
    Settle();
    // The polls go on at their pace and find the unit off; G4 was tried once, without a box.
    EXPECT_EQ(Polls(), polls + 3);
    EXPECT_FALSE(main->Link().ControlUnitOn);
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    EXPECT_EQ(Count("G"), 1u);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::ProgramThenPreloads);
    EXPECT_TRUE(Errors().empty());

    sim.SetSilent(false);
    Settle();
    NextPoll();
    EXPECT_TRUE(main->Link().ControlUnitOn);
    EXPECT_FALSE(main->Transfer().WaitsForUnit);
    Ticks(45);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_TRUE(sim.WaitForLines(4 + 1 + 3 + 1 + 39, 5000));
    ExpectWholeTransfer();
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TransferSharing, PreloadTheUnitDoesNotEchoIsSentWhenItAnswersAgain)
{
    SwitchableClock clock;
    StartLotAndSendFiveTicks();
    Ticks(28);  // G4 to G15, H1 to H15, and the closing tick with V1
    ASSERT_TRUE(sim.WaitForLines(4 + 28, 5000));
    EXPECT_EQ(main->Transfer().SendMode, SendMode::Preloads);
    sim.SetSilent(true);
    clock.SetFactor(50);
    Ticks(1);  // V2 gets no echo
    clock.SetFactor(1);
    EXPECT_TRUE(main->Transfer().WaitsForUnit);
    Ticks(12);
    sim.SetSilent(false);
    Settle();
    NextPoll();
    EXPECT_TRUE(main->Link().ControlUnitOn);
    Ticks(14);
    EXPECT_EQ(main->Transfer().SendMode, SendMode::None);
    ASSERT_TRUE(sim.WaitForLines(4 + 28 + 1 + 2 + 11, 5000));
    ExpectWholeTransfer();
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Panel(2), QStringLiteral("Trasf.  Bolla Qz4 =   0 %"));  // the tick that reads the totals
}

TEST_F(TransferSharing, TransferProgressRunsToAHundred)
{
    StartLotAndSendFiveTicks();
    int highest = 0;
    for (int t = 0; t < 41; ++t) {
        Ticks(1);
        const QString text = Panel(2);
        ASSERT_TRUE(text.startsWith(QStringLiteral("Trasf. "))) << text.toStdString();
        highest = std::max(highest, text.mid(text.size() - 5, 3).trimmed().toInt());
        if (t == 26) {  // H15: the program's last line
            EXPECT_EQ(text, QStringLiteral("Trasf.  Programma Qz4 = 100 %"));
        }
        if (t == 38) {  // V12: the lot's last preload
            EXPECT_EQ(text, QStringLiteral("Trasf.  Bolla Qz4 = 100 %"));
        }
    }
    EXPECT_EQ(highest, 100);
}

// While the unit is off every tick is short: the polls that find it off again wait only briefly.
TEST_F(TransferSharing, UnitOffKeepsEveryTickShortAndThePollsComing)
{
    SwitchableClock clock;
    StartOnWaitingUnit();
    ASSERT_TRUE(main->Link().ControlUnitOn);
    sim.SetSilent(true);
    clock.SetFactor(50);  // the poll that finds the unit off waits out its echo
    NextPoll();
    EXPECT_FALSE(main->Link().ControlUnitOn);
    // Slowed tenfold, a wait of 4.32 s would last 43 s: only a tick without one ends within 0.1 s.
    clock.SetFactor(0.1);
    Settle();
    const size_t polls = Polls();
    double longest = 0;
    for (int t = 0; t < 36; ++t) {
        const double t0 = Clock::Now();
        Ticks(1);
        longest = std::max(longest, (Clock::Now() - t0) * Clock::kSecondsPerDay);
    }
    Settle();
    EXPECT_EQ(Polls(), polls + 3);
    EXPECT_LT(longest, 0.1);
    EXPECT_EQ(Panel(3), QStringLiteral("0 - Centralina off"));
    clock.SetFactor(1);
    sim.SetSilent(false);
    Settle();
    NextPoll();
    EXPECT_TRUE(main->Link().ControlUnitOn);
    EXPECT_EQ(Panel(3), QStringLiteral("2 - Attesa Encoder"));
}

// Line factors left to send when the unit goes off wait for it, and go out once it answers.
TEST_F(TransferSharing, LineFactorsWaitWhileTheUnitIsOff)
{
    SwitchableClock clock;
    StartOnWaitingUnit();
    sim.SetSilent(true);
    clock.SetFactor(50);  // the poll that finds the unit off waits out its echo
    NextPoll();
    clock.SetFactor(1);
    ASSERT_FALSE(main->Link().ControlUnitOn);
    const QString kappa = QStringLiteral("100010001000100010001000");
    TMainTestAccess::QueueKappaValues(*main, kappa);
    Ticks(3);
    Settle();
    for (const std::string& l : sim.Lines())
        EXPECT_NE(l.rfind("(", 0), 0u) << l;
    EXPECT_TRUE(main->Link().KappaSendPending);
    EXPECT_TRUE(Errors().empty());

    sim.SetSilent(false);
    Settle();
    NextPoll();
    ASSERT_TRUE(main->Link().ControlUnitOn);
    Ticks(1);
    EXPECT_FALSE(main->Link().KappaSendPending);
    ASSERT_TRUE(sim.WaitForLines(1, 5000));
    Settle();
    EXPECT_EQ(Count("(" + kappa.toStdString()), 1u);
    EXPECT_EQ(sim.KappaData(), kappa.toStdString());
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
