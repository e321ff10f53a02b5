// The oscilloscope form: its chart's two series point by point with and without a phase shift,
// the mean over the reading window, the capture's start and stop bytes through the simulated
// unit, the value axis, the pass counters and coverage, the capture file's deletion and the
// wave-analysis program.
#include "FormControl.h"
#include "RecordingShell.h"
#include "SimLink.h"
#include "TempDir.h"
#include "cQZ98TestAccess.h"
#include "link/Global.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"
#include "setup/TTestOscilloscopio.h"
#include "storage/TMachineConfig.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QValueAxis>
#include <functional>

#include <gtest/gtest.h>

// The form's trace state as a test sets it up.
struct OscilloscopeProbe {
    // This gives write access to the private sample array. Its 101 slots are used from index 1 to
    // 100, as sample numbers count from 1; no test here fills slot 0.
    static std::array<int, 101>& Samples(TTestOscilloscopio& form) { return form.samples_; }
    // The window goes straight into the form without passing through the text fields of a line, so
    // a test can set windows such as 70..30 or 101..120. Nothing is redrawn until the next
    // DrawTrace.
    static void SetWindow(TTestOscilloscopio& form, int start, int end)
    {
        form.windowStart_ = start;
        form.windowEnd_ = end;
    }
    // The two fields are written without touching their labels. A test that also compares
    // "pmassimo" and "pminimo" has to set those texts itself.
    static void SetMeans(TTestOscilloscopio& form, int highest, int lowest)
    {
        form.highestMean_ = highest;
        form.lowestMean_ = lowest;
    }
};

namespace {

const std::string kESC = "\x1b";

// Samples that tell their positions apart: sample k is 1000 + k.
void NumberedSamples(TTestOscilloscopio& form)
{
    for (int k = 1; k <= 100; ++k)
        OscilloscopeProbe::Samples(form)[size_t(k)] = 1000 + k;
}

// The y values of a series at the point positions 0 to 100.
std::vector<int> Values(const QLineSeries* series)
{
    // Each point's x is checked against its index on the way, so comparing the returned vector
    // also proves that the points stand at 0, 1, 2 and so on without a gap. The y values are cut
    // to int, which loses nothing for whole samples.
    std::vector<int> values;
    const QList<QPointF> points = series->points();
    for (qsizetype p = 0; p < points.size(); ++p) {
        EXPECT_EQ(points[p].x(), double(p));
        values.push_back(int(points[p].y()));
    }
    return values;
}

// The series as the window splits them: point i shows sample(i) inside start..end in series 0,
// and at or outside the edges in series 1; the rest 0; point 0 repeats point 1.
std::array<std::vector<int>, 2> Expected(int start, int end, const std::function<int(int)>& sample)
{
    // Both lists start as 101 zeros, so a point that a series does not show is expected as 0
    // rather than as absent.
    std::array<std::vector<int>, 2> e{std::vector<int>(101, 0), std::vector<int>(101, 0)};
    for (int i = 1; i <= 100; ++i) {
        if (start <= i && i <= end)
            e[0][size_t(i)] = sample(i);
        // The edges belong to both series so that the two curves meet. With 20..60, points 20 and
        // 60 carry their sample in both, 21 to 59 in series 0 alone, and the others in series 1
        // alone. With a reversed window such as 70..30 each point passes this test and none passes
        // the one above.
        if (i <= start || i >= end)
            e[1][size_t(i)] = sample(i);
    }
    // This copy has to follow the loop, because point 1 gets its value there.
    e[0][0] = e[0][1];
    e[1][0] = e[1][1];
    return e;
}

// The sample texts are three times their number in four digits: sample 1 is "0003" and sample 100
// is "0300". The record has a slot 101 as well ("0303"), one more than the form keeps.
rcTracciaGrafica TraceRecord(const QString& cup)
{
    rcTracciaGrafica r;
    r.Tazza = cup;
    r.Minimo = QStringLiteral("0111");
    r.Massimo = QStringLiteral("0888");
    for (int k = 1; k <= 101; ++k)
        r.Campioni[size_t(k)] = QStringLiteral("%1").arg(k * 3, 4, 10, QLatin1Char('0'));
    return r;
}

TEST(Oscilloscope, TraceWithoutShiftRepeatsSampleOneAndDropsSampleHundred)
{
    TTestOscilloscopio form;
    OscilloscopeProbe::SetWindow(form, 20, 60);
    NumberedSamples(form);
    form.DrawTrace(0);
    // At shift 0 point i shows sample i - 1. Point 1 would need sample 0, which does not exist, so
    // it takes sample 1 and shows 1001 just as point 2 does. Point 100 shows sample 99, and sample
    // 100 is not drawn.
    const auto expected = Expected(20, 60, [](int i) { return 1000 + std::max(1, i - 1); });
    EXPECT_EQ(Values(form.Series(0)), expected[0]);
    EXPECT_EQ(Values(form.Series(1)), expected[1]);
    // The mean is the integer mean of samples 20 to 60 at their own positions.
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("media"))->text(), QStringLiteral("1040"));
    // The first mean of a fresh form becomes both the highest and the lowest. The value also tells
    // which samples were averaged: (1020 + 1060) / 2 = 1040, whereas the values drawn at points 20
    // to 60 are samples 19 to 59 and would give 1039.
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pmassimo"))->text(), QStringLiteral("1040"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pminimo"))->text(), QStringLiteral("1040"));
}

TEST(Oscilloscope, PhaseStepOfOneShowsEachSampleAtItsPointAndKeepsTheMean)
{
    TTestOscilloscopio form;
    TMachineConfig config;
    // A base phase other than 0 shows that the trace shifts by the distance from the configured
    // phase, not by the phase itself.
    config.EncoderZeroPhase = 4;
    config.ReadWindowStart[1] = 20;
    config.ReadWindowEnd[1] = 60;
    form.Fill(config);
    EXPECT_EQ(form.BasePhase(), 4);
    EXPECT_EQ(form.NewPhase(), 4);
    // The phase text is padded with blanks to three characters, so a comparison with "4" would
    // fail.
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Fase"))->text(), QStringLiteral("  4"));
    EXPECT_EQ(Control<QSpinBox>(form, QStringLiteral("UpDown3"))->value(), 4);
    NumberedSamples(form);
    form.DrawTrace(0);
    // The range 900 to 1500 encloses the coming mean of 1040, so a redraw has no reason to move
    // either limit. The labels are set by hand below because the probe changes the fields alone.
    OscilloscopeProbe::SetMeans(form, 1500, 900);  // earlier traces
    Control<QLabel>(form, QStringLiteral("pmassimo"))->setText(QStringLiteral("1500"));
    Control<QLabel>(form, QStringLiteral("pminimo"))->setText(QStringLiteral("900"));

    // Moving the arrow redraws the stored samples at once, with no new capture. The shift is 5 - 4
    // = 1, which cancels the offset of one that shift 0 has, so point i now shows sample i.
    Control<QSpinBox>(form, QStringLiteral("UpDown3"))->setValue(5);
    EXPECT_EQ(form.NewPhase(), 5);
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Fase"))->text(), QStringLiteral("  5"));
    const auto expected = Expected(20, 60, [](int i) { return 1000 + i; });
    EXPECT_EQ(Values(form.Series(0)), expected[0]);
    EXPECT_EQ(Values(form.Series(1)), expected[1]);
    // The mean is taken over the sample positions and not over the shifted curve, so it stays at
    // 1040 while the drawn values move by one.
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("media"))->text(), QStringLiteral("1040"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pmassimo"))->text(), QStringLiteral("1500"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pminimo"))->text(), QStringLiteral("900"));
}

TEST(Oscilloscope, ShiftsWrapRoundTheHundredSamples)
{
    struct Case {
        int shift;
        int point;
        int sample;
    };
    // The sample shown is point - 1 + shift, brought back into 1..100. For shift 5 at point 97
    // that is 101, which wraps to 1; for shift -3 at point 1 it is -3, which wraps to 97. A result
    // of exactly 0 becomes sample 1, not 100, so shift -3 shows sample 1 at both point 4 and point
    // 5.
    const Case cases[] = {
        {-3, 1, 97}, {-3, 3, 99}, {-3, 4, 1},   {-3, 5, 1}, {-3, 6, 2},  {5, 96, 100},  {5, 97, 1},
        {5, 100, 4}, {99, 1, 99}, {99, 2, 100}, {99, 3, 1}, {-99, 1, 1}, {-99, 99, 99}, {-99, 100, 1},
    };
    TTestOscilloscopio form;
    // With the window at 1..100 series 0 shows the whole curve, so any point can be looked up
    // there. Series 1 then has just the two edge points, which explains the condition on points 1
    // and 100 in the loop.
    OscilloscopeProbe::SetWindow(form, 1, 100);
    NumberedSamples(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " point " << c.point);
        form.DrawTrace(c.shift);
        EXPECT_EQ(Values(form.Series(0))[size_t(c.point)], 1000 + c.sample);
        EXPECT_EQ(Values(form.Series(1))[size_t(c.point)], c.point == 1 || c.point == 100 ? 1000 + c.sample : 0);
    }
}

TEST(Oscilloscope, AnEmptyWindowShowsNoMeanAndKeepsTheHighestAndLowest)
{
    TTestOscilloscopio form;
    NumberedSamples(form);
    OscilloscopeProbe::SetWindow(form, 30, 60);
    form.DrawTrace(0);
    // The window 30..60 gives (1030 + 1060) / 2 = 1045. The test stops here if that fails, since
    // the loop below compares against this value as the one to be kept.
    ASSERT_EQ(Control<QLabel>(form, QStringLiteral("media"))->text(), QStringLiteral("1045"));
    // The three windows hold no sample for different reasons: the start lies after the end, both
    // edges lie before sample 1, or both lie after sample 100. In each there is nothing to divide
    // by, so no mean may be formed.
    for (auto [start, end] : {std::pair{70, 30}, {0, 0}, {101, 120}}) {
        SCOPED_TRACE(testing::Message() << start << ".." << end);
        OscilloscopeProbe::SetWindow(form, start, end);
        form.DrawTrace(0);
        EXPECT_TRUE(Control<QLabel>(form, QStringLiteral("media"))->text().isEmpty());
        EXPECT_EQ(form.HighestMean(), 1045);
        EXPECT_EQ(form.LowestMean(), 1045);
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pmassimo"))->text(), QStringLiteral("1045"));
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pminimo"))->text(), QStringLiteral("1045"));
        // Nothing is inside; every point is at or outside an edge.
        EXPECT_EQ(Values(form.Series(0)), std::vector<int>(101, 0));
        // Point 50 shows sample 49 at shift 0, hence 1049. A window without samples still leaves
        // the curve visible in series 1.
        EXPECT_EQ(Values(form.Series(1))[50], 1049);
    }
}

TEST(Oscilloscope, AMeanOfZeroLeavesTheHighestBlank)
{
    TTestOscilloscopio form;
    OscilloscopeProbe::SetWindow(form, 20, 60);
    // A mean of 0 is a real mean and is shown as "0", unlike the blank text for an empty window.
    // It does not rise above 0, the value from which the highest mean starts, so that label stays
    // at three blanks while the lowest takes the 0.
    form.DrawTrace(0);  // all samples 0
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("media"))->text(), QStringLiteral("0"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pmassimo"))->text(), QStringLiteral("   "));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pminimo"))->text(), QStringLiteral("0"));
}

TEST(Oscilloscope, FillSetsTheWindowsAndPhaseWithoutDrawing)
{
    TTestOscilloscopio form;
    NumberedSamples(form);
    OscilloscopeProbe::SetWindow(form, 1, 100);
    // A trace is drawn first so that Fill has a curve to remove; on an untouched chart the checks
    // for zeros would prove little.
    form.DrawTrace(0);
    TMachineConfig config;
    config.EncoderZeroPhase = 12;
    for (size_t i = 1; i <= 6; ++i) {
        // The six lines get windows that differ from each other, 10..15 up to 60..65, so a field
        // filled from the wrong line would show a wrong number.
        config.ReadWindowStart[i] = int(10 * i);
        config.ReadWindowEnd[i] = int(10 * i + 5);
    }
    form.Fill(config);
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("inizio1"))->text(), QStringLiteral(" 10"));
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Fine6"))->text(), QStringLiteral(" 65"));
    EXPECT_EQ(form.WindowStart(), 10);
    EXPECT_EQ(form.WindowEnd(), 15);
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("Fase"))->text(), QStringLiteral(" 12"));
    EXPECT_EQ(Control<QPushButton>(form, QStringLiteral("Capture"))->text(), QStringLiteral("Cattura"));
    // The chart is emptied and the stored samples are kept for the next phase step.
    EXPECT_EQ(Values(form.Series(0)), std::vector<int>(101, 0));
    EXPECT_EQ(Values(form.Series(1)), std::vector<int>(101, 0));
    EXPECT_EQ(form.Samples()[7], 1007);
}

TEST(Oscilloscope, ChartColoursLabelsAndValueAxis)
{
    TTestOscilloscopio form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Funzione Oscilloscopio"));
    // Series 0, the part inside the reading window, is green; series 1, the part outside, is red.
    EXPECT_EQ(form.Series(0)->color(), QColor(0, 128, 0));
    EXPECT_EQ(form.Series(1)->color(), QColor(255, 0, 0));
    // The point axis shows the number of every fifth point, and no other.
    const QList<QAbstractAxis*> horizontal =
        Control<QChartView>(form, QStringLiteral("Chartfx1"))->chart()->axes(Qt::Horizontal);
    // These two checks stop the test because the code below takes the first axis and follows the
    // converted pointer.
    ASSERT_EQ(horizontal.size(), 1);
    auto* points = qobject_cast<QCategoryAxis*>(horizontal.first());
    ASSERT_NE(points, nullptr);
    const QStringList labels = points->categoriesLabels();
    // One label for each fifth point of 100 makes 20. The first is padded to two characters, so "
    // 5" is also the key needed to look up its position.
    ASSERT_EQ(labels.size(), 20);
    EXPECT_EQ(labels.first(), QStringLiteral(" 5"));
    EXPECT_EQ(labels[1], QStringLiteral("10"));
    EXPECT_EQ(labels.last(), QStringLiteral("100"));
    for (const QString& label : labels)
        EXPECT_EQ(int(points->endValue(label)) % 5, 0) << label.toStdString();
    // A category's end value is where its label belongs, so " 5" has to end at 5 and "100" at 100.
    EXPECT_EQ(points->endValue(QStringLiteral(" 5")), 5);
    EXPECT_EQ(points->endValue(QStringLiteral("100")), 100);

    struct Case {
        const char* minimo;
        const char* massimo;
        double low;
        double high;
    };
    // The axis begins at the minimum and ends a fifth of the span above the maximum: for 100 and
    // 600 that is 600 + 0.2 * 500 = 700. A text that is no number counts as 0 for the minimum and
    // as 1024 for the maximum, so the last case ends at 1024 * 1.2 = 1228.8.
    const Case zooms[] = {
        {"0100", "0600", 100, 700}, {"0000", "1000", 0, 1200}, {"0013", "0014", 13, 14.2}, {"xx", "", 0, 1228.8}};
    for (const Case& c : zooms) {
        SCOPED_TRACE(c.massimo);
        Control<QLabel>(form, QStringLiteral("Minimo"))->setText(QString::fromLatin1(c.minimo));
        Control<QLabel>(form, QStringLiteral("Massimo"))->setText(QString::fromLatin1(c.massimo));
        QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button1")), Qt::LeftButton);
        EXPECT_DOUBLE_EQ(form.ValueAxis()->min(), c.low);
        EXPECT_DOUBLE_EQ(form.ValueAxis()->max(), c.high);
    }
    // The second button undoes the zoom and sets 0 to 1024. Showing the form sets the upper end to
    // 1023 instead, and the different number proves that the show step really changed the axis.
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button2")), Qt::LeftButton);
    EXPECT_EQ(form.ValueAxis()->min(), 0);
    EXPECT_EQ(form.ValueAxis()->max(), 1024);
    form.show();
    EXPECT_EQ(form.ValueAxis()->max(), 1023);
    form.hide();
}

TEST(Oscilloscope, LineThresholdPassCountsAndCoverage)
{
    TTestOscilloscopio form;
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Linea"))->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Limite"))->text(), QStringLiteral("300"));
    // The position 1000 takes a fourth digit, so it shows that the text is not cut to three. Going
    // back to 305 afterwards shows that the label also follows downwards.
    for (auto [position, text] : {std::pair{100, "100"}, {999, "999"}, {1000, "1000"}, {305, "305"}}) {
        Control<QSpinBox>(form, QStringLiteral("UpDown2"))->setValue(position);
        EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Limite"))->text(), QString::fromLatin1(text));
    }

    // Four records with three different cups: the coverage counts cups seen at least once, giving
    // 3 of 8, while the pass counter of cup 2 goes up to 2.
    for (const char* cup : {"0001", "0002", "0002", "0005"})
        form.ShowTraceRecord(TraceRecord(QString::fromLatin1(cup)), 8);
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("copertura"))->text(), QStringLiteral("   3 /    8"));
    EXPECT_EQ(form.PassCounts()[2], 2);
    // A cup that is not a number counts as cup 1; cups outside 1..500 are not counted.
    for (const char* cup : {"abcd", "0501", "0000", "-001"})
        form.ShowTraceRecord(TraceRecord(QString::fromLatin1(cup)), 8);
    // Cup 1 had one pass from "0001" and gets its second from "abcd". The coverage stays at 3
    // because cup 1 was already counted as seen.
    EXPECT_EQ(form.PassCounts()[1], 2);
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("copertura"))->text(), QStringLiteral("   3 /    8"));
    // The cup label shows the record's text as it came, even for a cup that is not counted.
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Tazza"))->text(), QStringLiteral("-001"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Minimo"))->text(), QStringLiteral("0111"));
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Massimo"))->text(), QStringLiteral("0888"));
    EXPECT_EQ(form.Samples()[1], 3);
    EXPECT_EQ(form.Samples()[100], 300);

    // Samples that are not numbers count 0; sample 101 is not one of the form's.
    rcTracciaGrafica odd = TraceRecord(QStringLiteral("0499"));
    // A number followed by letters counts as 0 as a whole and not as its leading 12, while leading
    // blanks, as in the next sample, are accepted.
    odd.Campioni[4] = QStringLiteral("12ab");
    odd.Campioni[5] = QStringLiteral("  42");
    form.ShowTraceRecord(odd, 999);
    EXPECT_EQ(form.Samples()[4], 0);
    EXPECT_EQ(form.Samples()[5], 42);
    // The coverage counts cups up to 500 at most.
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("copertura"))->text(), QStringLiteral("   4 /  999"));

    // Choosing another line clears the pass counters, since they belong to the line shown before.
    // The coverage then starts again: cups 7, 7 and 9 give 2.
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(4);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("Linea"))->text(), QStringLiteral("4"));
    EXPECT_EQ(form.PassCounts(), (std::array<int, 501>{}));
    form.ShowTraceRecord(TraceRecord(QStringLiteral("0007")), 100);
    form.ShowTraceRecord(TraceRecord(QStringLiteral("0007")), 100);
    form.ShowTraceRecord(TraceRecord(QStringLiteral("0009")), 100);
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("copertura"))->text(), QStringLiteral("   2 /  100"));
}

// ---- through the simulated unit ----

class OscilloscopeLink : public SimLinkTest {
protected:
    // The base set-up has to come first because the steps after it use the simulator. The form is
    // given the address of the owning pointer, not of the link, so it looks at whatever link that
    // pointer holds at the time.
    void SetUp() override
    {
        SimLinkTest::SetUp();
        sim.Procedures().SetRate(0);
        link = std::make_unique<cQZ98>(1, 19200);
        ASSERT_TRUE(link->Open());
        form.SetUnitLink(&link);
    }
    // The link is destroyed before the base class takes its part down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        link.reset();
        SimLinkTest::TearDown();
    }
    // The simulator's state changes some time after a click, so it is polled every 2 ms for at
    // most 10 seconds. The result comes from a last comparison after the loop, so running out of
    // time yields false and not a hang.
    bool Running(char letter)
    {
        const double until = Clock::MonotonicSeconds() + 10;
        while (sim.Procedures().Running() != letter && Clock::MonotonicSeconds() < until)
            QThread::msleep(2);
        return sim.Procedures().Running() == letter;
    }

    std::unique_ptr<cQZ98> link;
    // The form is declared after the link pointer and so is destroyed before it, which keeps the
    // address it was given valid for its whole life.
    TTestOscilloscopio form;
};

TEST_F(OscilloscopeLink, CaptureStartsWithTheLineAndThresholdAndStopsWithEsc)
{
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(2);
    // The line is chosen first, then its fields are edited as a user would. The active window has
    // to follow these texts when the capture starts.
    Control<QLineEdit>(form, QStringLiteral("Inizio2"))->setText(QStringLiteral(" 15"));
    Control<QLineEdit>(form, QStringLiteral("Fine2"))->setText(QStringLiteral(" 70"));
    // An old highest mean is put in the label so that its clearing at the start can be seen.
    Control<QLabel>(form, QStringLiteral("pmassimo"))->setText(QStringLiteral("555"));
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Capture")), Qt::LeftButton);
    EXPECT_EQ(form.Running(), 1);
    EXPECT_EQ(Control<QPushButton>(form, QStringLiteral("Capture"))->text(), QStringLiteral("Ferma"));
    EXPECT_EQ(form.WindowStart(), 15);
    EXPECT_EQ(form.WindowEnd(), 70);
    // The starting values lie at opposite ends, 0 and 9999, so the first mean in between, for
    // example 1040, replaces both.
    EXPECT_EQ(form.HighestMean(), 0);
    EXPECT_EQ(form.LowestMean(), 9999);
    EXPECT_EQ(Control<QLabel>(form, QStringLiteral("pmassimo"))->text(), QStringLiteral("   "));
    EXPECT_EQ(form.CaptureLineText(), QStringLiteral("2"));
    // The test waits until the unit has the command before it clicks again; otherwise the stop
    // could come before there is a running capture to stop.
    ASSERT_TRUE(Running('O'));
    EXPECT_EQ(sim.Procedures().Argument(), "2300");

    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Capture")), Qt::LeftButton);
    EXPECT_EQ(form.Running(), 0);
    EXPECT_EQ(Control<QPushButton>(form, QStringLiteral("Capture"))->text(), QStringLiteral("Cattura"));
    // The trace thread has to be gone by the time the click returns, not at some later moment.
    EXPECT_FALSE(cQZ98TestAccess::TraceThread(*link));
    // The whole log is compared, so a repeated command or an extra byte would fail the test as
    // much as a missing ESC.
    EXPECT_EQ(SettledBytes(sim), "O2300\r" + kESC);
    EXPECT_TRUE(messages.Entries().empty());

    // At the top of the range the threshold has four digits; window texts that are not numbers
    // count as 1.
    sim.ClearLog();
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(6);
    Control<QSpinBox>(form, QStringLiteral("UpDown2"))->setValue(1000);
    Control<QLineEdit>(form, QStringLiteral("Inizio6"))->setText(QStringLiteral("a"));
    Control<QLineEdit>(form, QStringLiteral("Fine6"))->setText(QString());
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Capture")), Qt::LeftButton);
    ASSERT_TRUE(Running('O'));
    EXPECT_EQ(form.WindowStart(), 1);
    EXPECT_EQ(form.WindowEnd(), 1);
    // Closing the window stops the capture as "Ferma" does.
    form.reject();
    EXPECT_EQ(form.Running(), 0);
    EXPECT_EQ(SettledBytes(sim), "O61000\r" + kESC);
}

TEST_F(OscilloscopeLink, AFailedStartLeavesTheFormIdleAndAStopWithoutTraceIsTold)
{
    // A port that cannot be written: the start is not sent.
    OscilloscopeProbe::SetWindow(form, 1, 100);
    // A curve is drawn beforehand so that the check for zeros below shows that the chart is
    // emptied even when the start fails.
    NumberedSamples(form);
    form.DrawTrace(0);
    // The port is closed underneath a link that still exists, so the form takes its usual path and
    // fails at the sending itself.
    cQZ98TestAccess::Port(*link).Close();
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Capture")), Qt::LeftButton);
    EXPECT_EQ(form.Running(), 0);
    EXPECT_EQ(Control<QPushButton>(form, QStringLiteral("Capture"))->text(), QStringLiteral("Cattura"));
    EXPECT_FALSE(link->ReaderRunning());
    EXPECT_EQ(Values(form.Series(0)), std::vector<int>(101, 0));
    const std::vector<QString> errors = messages.Texts(MessageKind::Error);
    // The list must not be empty before its last entry is read. The last entry is compared because
    // the link may report its own errors ahead of the form's.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), QStringLiteral("Il comando di traccia grafica non è stato inviato correttamente"));

    // A capture marked running with no trace on the link (the link's own stop reports it).
    messages.Clear();
    // The running mark is set by hand, so the click is taken as a stop although no capture was
    // started. The form has to return to idle all the same, and the notice is an information, not
    // an error.
    form.SetRunning(1);
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Capture")), Qt::LeftButton);
    EXPECT_EQ(form.Running(), 0);
    EXPECT_EQ(messages.Texts(MessageKind::Information),
              std::vector<QString>{QStringLiteral("Fine funzione oscilloscopio... non eseguita!")});
}

// ---- files and the analysis program ----

class OscilloscopeFiles : public ::testing::Test {
protected:
    // The capture files are opened by bare names such as "ondal1.osc", so the working folder is
    // moved to a temporary one. A second folder stands in for the program folder, where the
    // analysis program is looked up.
    void SetUp() override
    {
        old_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.Path()));
        qputenv("ORVANE_DIR", QFile::encodeName(program.Path()));
    }
    // The old working folder comes back here, before the temporary folders are destroyed with the
    // members.
    void TearDown() override
    {
        qunsetenv("ORVANE_DIR");
        QDir::setCurrent(old_);
    }

    TempDir work;
    TempDir program;
    RecordingMessages messages;
    TTestOscilloscopio form;

private:
    QString old_;
};

TEST_F(OscilloscopeFiles, ResetPassagesDeletesTheShownLinesFileOnly)
{
    for (const char* name : {"ondal1.osc", "ondal3.osc"})
        ASSERT_TRUE(work.Write(QString::fromLatin1(name), "T=0001\r\n"));
    // The line has to be chosen before the trace is shown, as choosing it clears the counters that
    // the checks below expect to survive.
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(3);
    form.ShowTraceRecord(TraceRecord(QStringLiteral("0002")), 10);
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button3")), Qt::LeftButton);
    EXPECT_FALSE(work.Exists(QStringLiteral("ondal3.osc")));
    EXPECT_TRUE(work.Exists(QStringLiteral("ondal1.osc")));
    // Deleting the file leaves the counters and the coverage on the form as they were.
    EXPECT_EQ(Control<QLineEdit>(form, QStringLiteral("copertura"))->text(), QStringLiteral("   1 /   10"));
    EXPECT_EQ(form.PassCounts()[2], 1);
    // No file to delete is no failure.
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button3")), Qt::LeftButton);
    EXPECT_TRUE(messages.Entries().empty());

    // A file that cannot be deleted is told, not passed over as deleted.
    const QString kept = work.File(QStringLiteral("ondal1.osc"));
    // On POSIX systems removing a file depends on the rights of its folder, so a read-only file
    // could still be deleted there. The refusal therefore has to come from a look at the file's
    // own permissions.
    ASSERT_TRUE(QFile::setPermissions(kept, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Control<QSpinBox>(form, QStringLiteral("UpDown1"))->setValue(1);
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button3")), Qt::LeftButton);
    EXPECT_TRUE(work.Exists(QStringLiteral("ondal1.osc")));
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il file ondal1.osc è di sola lettura: non è stato modificato.")});
}

TEST_F(OscilloscopeFiles, AMissingAnalysisProgramIsToldAndNothingElseHappens)
{
    RecordingShell shell;
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button4")), Qt::LeftButton);
    const QString path = program.File(QStringLiteral("testalgo"));
    EXPECT_EQ(messages.Entries(),
              (std::vector<RecordingMessages::Entry>{
                  {MessageKind::Error,
                   QStringLiteral("Il programma di analisi onde non è stato trovato: manca %1").arg(path)}}));
    // A file of that name that cannot be run is missing all the same.
    messages.Clear();
    ASSERT_TRUE(program.Write(QStringLiteral("testalgo"), "#!/bin/sh\n"));
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button4")), Qt::LeftButton);
    EXPECT_EQ(messages.Count(MessageKind::Error), 1);
    // The recorded list of starts stays empty after both clicks: the program is checked
    // beforehand, and no start is tried.
    EXPECT_TRUE(shell.starts.empty());
}

TEST_F(OscilloscopeFiles, AnAnalysisProgramThatDoesNotStartIsTold)
{
    const QString path = program.File(QStringLiteral("testalgo"));
    ASSERT_TRUE(program.Write(QStringLiteral("testalgo"), "#!/bin/sh\n"));
    // With the execute right set the file passes the check for a missing program, so the test
    // reaches the start, which the recording shell then lets fail.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    RecordingShell shell;
    shell.startsFail = true;
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button4")), Qt::LeftButton);
    ASSERT_EQ(shell.starts.size(), 1u);
    // The program is started by its full path and without arguments, in the current working folder
    // and not in its own.
    EXPECT_EQ(shell.starts[0].program, path);
    EXPECT_TRUE(shell.starts[0].arguments.isEmpty());
    EXPECT_EQ(shell.starts[0].folder, QDir::currentPath());
    EXPECT_EQ(messages.Texts(MessageKind::Error),
              std::vector<QString>{QStringLiteral("Il programma di analisi onde %1 non è partito.").arg(path)});
}

TEST_F(OscilloscopeFiles, TheAnalysisProgramStartsInTheWorkingFolder)
{
    const QString path = program.File(QStringLiteral("testalgo"));
    // The script writes to a relative name, so the file turns up in the test's folder only if the
    // program was started there. No recording shell is installed here; the program really runs.
    ASSERT_TRUE(program.Write(QStringLiteral("testalgo"), "#!/bin/sh\npwd > started.txt\n"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QTest::mouseClick(Control<QPushButton>(form, QStringLiteral("Button4")), Qt::LeftButton);
    EXPECT_TRUE(messages.Entries().empty());
    const double until = Clock::MonotonicSeconds() + 10;
    // An empty read means waiting on, as the shell creates the output file before "pwd" has
    // written to it.
    while (work.Read(QStringLiteral("started.txt")).isEmpty() && Clock::MonotonicSeconds() < until)
        QThread::msleep(5);
    // The script's "pwd" may print the path with symbolic links resolved, so the expected path is
    // made canonical; trimming removes the line end.
    EXPECT_EQ(work.Read(QStringLiteral("started.txt")).trimmed(), QFile::encodeName(QDir(work.Path()).canonicalPath()));
}

}  // namespace
