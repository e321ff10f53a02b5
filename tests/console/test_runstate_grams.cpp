// The run state keeps the unit's totals to the gram also while the run display shows kilograms
// (one decimal): when the program is closed, and when the operator declines the zeroing after an
// end of lot.
#include "FormControl.h"
#include "LotRoadFixture.h"
#include "TMainTestAccess.h"
#include "console/TFrame1.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

class RunStateGrams : public LotRoadFixture {
protected:
    // qz7.tmp's lines without their line ends.
    QList<QByteArray> RunStateLines() const
    {
        QList<QByteArray> lines = File(QStringLiteral("qz7.tmp")).split('\n');
        lines.removeLast();
        for (QByteArray& l : lines)
            l.chop(1);
        return lines;
    }
    // The console started with the unit working program 3 with these totals, the display in the
    // given mode (grams below 1,000,000 or kilograms).
    void Running(int inGrams, const std::array<long, 15>& totals)
    {
        PrepareFolder("[custom]\r\nxmoltiply=0\r\n");
        LeaveRunState(0);
        Start();
        TMainTestAccess::State(*main).Machine.TotalsInGrams = inGrams;
        Working(kProgram, totals);
        ASSERT_EQ(main->Link().CurrentProgramNumber, kProgram);
    }
    // Lines 10 to 21 hold grades 1 to 12.
    static QByteArray Grade(const QList<QByteArray>& run, int g) { return run.value(8 + g); }
};

const std::array<long, 15> kTotals{1250, 333, 42, 0, 1049, 0, 0, 0, 0, 0, 0, 7};

TEST_F(RunStateGrams, ClosingInEveryDisplayModeKeepsTheGrams)
{
    for (const int inGrams : {1, 0}) {
        SCOPED_TRACE(inGrams ? "grams" : "kilograms");
        Running(inGrams, kTotals);
        const QString shown = Control<QLabel>(Control<TFrame1>(*main, "Frame11"), "TotC1")->text();
        ASSERT_EQ(shown.contains(QLatin1Char('.')), inGrams == 0) << shown.toStdString();
        main->Item(QStringLiteral("Fine"))->trigger();
        const QList<QByteArray> run = RunStateLines();
        ASSERT_EQ(run.size(), 21);
        for (int g = 1; g <= 12; ++g)
            EXPECT_EQ(Grade(run, g), QByteArray::number(qlonglong(kTotals[size_t(g - 1)])).rightJustified(8))
                << "grade " << g;

        NewConsole();
        sim.ClearLog();
        messages.Clear();
    }
}

TEST_F(RunStateGrams, DeclinedZeroingInKilogramsKeepsTheGramsTheUnitStillCounts)
{
    Running(0, kTotals);
    messages.AnswerNext(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QCoreApplication::sendEvent(main.get(), &press);
    EXPECT_EQ(sim.Totals()[0], 1250);  // not zeroed
    const QList<QByteArray> run = RunStateLines();
    ASSERT_EQ(run.size(), 21);
    EXPECT_EQ(run[0], QByteArray("   0"));
    for (int g = 1; g <= 12; ++g)
        EXPECT_EQ(Grade(run, g), QByteArray::number(qlonglong(kTotals[size_t(g - 1)])).rightJustified(8))
            << "grade " << g;
}

}  // namespace
