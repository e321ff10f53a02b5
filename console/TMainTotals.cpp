// Totals, production rate and cost; the grade table display.
#include "console/TMain.h"

#include "console/RunTotals.h"
#include "console/StateFiles.h"
#include "console/TFrame1.h"
#include "link/cQZ98.h"
#include "platform/Clock.h"
#include "platform/Dataset.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/NumberText.h"
#include "programs/ProgramTable.h"
#include "storage/EventLog.h"
#include "storage/NumberHelpers.h"
#include "storage/ProgramsFile.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QLabel>

namespace {
// Reads the run's totals from the unit, derives the production rate and cost from them, and shows
// the grade table and the program's name. The results are kept in figures_: a good read replaces
// the run totals, ShowTotals draws them, and the rate covers the window from RunStartMinutes and
// RateBaseTotal up to the latest read. Costi1Click opens a new window; ShowProgram brings in
// another program's names and bounds, or zeroes the table when no program is current. Times are in
// minutes, made from the clock's day count: half a day is 720.
double NowMinutes()
{
    return Clock::Now() * 1440.0;
}
}  // namespace

void TMain::Totali1Click()
{
    ReadTotals();
}

// Returns true when a well-formed reply came in. A unit that does not answer ends the call at
// once, with loop mode, figures and rate untouched. A request that fails later still reaches the
// rate lines, with the old totals but a new time, so the window grows while its weight does not.
bool TMain::ReadTotals()
{
    if (!UnitAnswers())
        return false;
    // The loop is held for the whole exchange and goes back to Poll below, whatever the outcome. A
    // return added between the two would leave it on hold.
    SetLoopMode(LoopMode::Hold);
    rcRichiestaTotali totals;
    bool read = false;
    if (UnitLink()) {
        // Request, getter and shape test belong together for each kind of totals, so the test
        // further down has to follow the same setting as this branch.
        if (endOfLot_.AutoEndOfLot) {
            read = UnitLink()->RequestTotals2(cQZ98::kAutoTotals, QStringLiteral("2"));
            UnitLink()->GetTotals2(totals);
        } else {
            read = UnitLink()->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2"));
            UnitLink()->GetTotals(totals);
        }
        const bool shaped = endOfLot_.AutoEndOfLot ? UnitLink()->Totals2WellFormed() : UnitLink()->TotalsWellFormed();
        if (read && !shaped) {
            // A damaged reply is no reading: the figures stay as they were.
            AddLog(QStringLiteral("Totali: risposta non valida della centralina\r\n"));
            Messages().Beep();
            Messages().Error(QStringLiteral("Il comando V non ha ricevuto una risposta corretta"));
            read = false;
        }
    }
    if (read) {
        const RunTotals figures = ComputeRunTotals(totals.Totali, State().Program, settings_.WeightMultiplier);
        figures_.RunGradeTotals = figures.GradeTotals;
        figures_.RunWorkedTotal = figures.WorkedTotal;
        figures_.ExitWeights = figures.ExitWeights;
        figures_.ExitPieces = figures.ExitPieces;
        // The exits' names follow the totals they are read with, for the traceability records.
        figures_.ExitNames = ExitNamesOf(State().Program, figures_.RunGradeTotals);
        // The two reject figures are not part of the reply handled here, so they are added to the
        // graded weight: 90000 + 6000 + 4000 gives 100000. This comes before ShowTotals, which
        // takes its percentages of the grand total.
        figures_.RunGrandTotal = figures_.RunWorkedTotal + figures_.RunBenchRejects + figures_.RunSortingRejects;
        ShowTotals();
    }
    SetLoopMode(LoopMode::Poll);

    // A base of 0 means that none is set yet. The present total then becomes the base, d is 0 for
    // this read, and production counts from here.
    if (figures_.RateBaseTotal == 0)
        figures_.RateBaseTotal = figures_.RunGrandTotal;
    figures_.RateLastTotal = figures_.RunGrandTotal;
    figures_.RateLastMinutes = NowMinutes();
    const double t = figures_.RateLastMinutes - figures_.RunStartMinutes;
    const double d = double(figures_.RateLastTotal) - double(figures_.RateBaseTotal);
    Frame11->ShowProduction(QStringLiteral("Produzione oraria = ") + PadLeft(QString::number(HourlyQuintals(t, d)), 4) +
                            QStringLiteral(" ql/h"));
    if (figures_.CostEnabled) {
        // A cost that rounds to 0 for a short window does not switch the figures off for the run.
        figures_.RunCostLire = WindowCostLire(t, figures_.CostPerMinute);
        // The test keeps the division away from an empty window and leaves the last cost per kilo
        // standing. Weights are in grams: 100000 lire over 2000000 g is 50 lire per kg, about
        // 0.026 euro at the fixed 1936.27 lire per euro.
        if (d > 0 && figures_.RunCostLire > 0) {
            figures_.CostPerKgLire = double(figures_.RunCostLire) / (d / 1000.0);
            figures_.CostPerKgEuro = figures_.CostPerKgLire / 1936.27;
        }
    }
    Frame11->ClearCost();
    return read;
}

void TMain::Start1Click()
{
    ZeroUnitTotals();
}

// Restarts the rate and cost window. The first read brings the grand total up to date so that it
// can serve as the new base; with a total of 0 the base stays unset and the second read fixes it.
void TMain::Costi1Click()
{
    Totali1Click();
    figures_.RateBaseTotal = figures_.RunGrandTotal;
    figures_.RunStartMinutes = NowMinutes();
    // The figure is a part of a day, 0.4 seconds, so the second read closes a window that is
    // longer than zero.
    Clock::SleepUntil(Clock::Now() + 4.6296296e-6);
    Totali1Click();
}

void TMain::ShowTotals()
{
    // The grand total picks one unit for the whole table: 999999 g still shows in grams, 1000000 g
    // turns every weight to kilograms.
    const bool grams = State().Machine.TotalsInGrams == 1 && figures_.RunGrandTotal < 1000000;
    const QString current = Frame11->UnitTexts().first();
    if (grams && current == QLatin1String("Kg"))
        Frame11->SetUnitLabels(true);
    else if (!grams && current == QLatin1String("gr"))
        Frame11->SetUnitLabels(false);
    auto weight = [grams](qint64 v) { return ShownWeight(v, grams); };
    auto percent = [this](qint64 v) { return ShownPercent(v, figures_.RunGrandTotal); };
    // With nothing weighed the percentages stay blank, as there is no total to divide by.
    const bool any = figures_.RunGrandTotal > 0;
    GradeTableTexts shown;
    for (size_t g = 1; g <= 15; ++g) {
        shown.Totals[g] = weight(figures_.RunGradeTotals[g]);
        shown.Percents[g] = any ? percent(figures_.RunGradeTotals[g]) : QString();
    }
    shown.Worked = weight(figures_.RunWorkedTotal);
    shown.BenchRejects = weight(figures_.RunBenchRejects);
    shown.SortingRejects = weight(figures_.RunSortingRejects);
    shown.GrandTotal = weight(figures_.RunGrandTotal);
    shown.WorkedPercent = any ? percent(figures_.RunWorkedTotal) : QString();
    shown.BenchPercent = any ? percent(figures_.RunBenchRejects) : QString();
    shown.SortingPercent = any ? percent(figures_.RunSortingRejects) : QString();
    Frame11->ShowFigures(shown);
}

void TMain::ShowProgramInStatusBar(int number)
{
    const QString prefix = PadLeft(QString::number(number), 2) + QStringLiteral(" - ");
    if (settings_.ProgramsInMySQL) {
        // A number the table does not hold (or a closed table) leaves the panel as it was.
        if (archives_.tableprog && archives_.tableprog->Active())
            if (const auto name = ProgramTable::Name(*archives_.tableprog, number))
                SetStatusText(0, prefix + *name);
        return;
    }
    // The programs file lists the names in [lista] as prog<n>.
    IniFile ini(ProgramsFileName(State().DataDir));
    // Names from the file are cut to 15 characters for the panel and a missing one shows as 15
    // asterisks; a name from the table is shown at its full length.
    QString name = ini.ReadString(QStringLiteral("lista"), QStringLiteral("prog%1").arg(number), QString()).left(255);
    if (name.isEmpty())
        name = QString(15, QLatin1Char('*'));
    SetStatusText(0, prefix + name.left(15));
}

void TMain::ShowProgram()
{
    // No current program: rows and figures are cleared and the stored run totals go to 0 with
    // them, so a later ShowTotals does not bring the old weights back. The return also keeps the
    // loaded program record as it is.
    if (link_.CurrentProgramNumber <= 0) {
        const QString zero = QStringLiteral("0");
        GradeTableTexts zeros;
        for (size_t g = 1; g <= 15; ++g) {
            Frame11->ShowGradeRow(int(g), QString(), QString(), QString());
            zeros.Totals[g] = zeros.Percents[g] = zero;
        }
        zeros.Worked = zeros.WorkedPercent = zeros.BenchRejects = zeros.BenchPercent = zeros.SortingRejects =
            zeros.SortingPercent = zeros.GrandTotal = zero;
        Frame11->ShowFigures(zeros);
        figures_.RunGradeTotals.fill(0);
        figures_.RunWorkedTotal = figures_.RunBenchRejects = figures_.RunSortingRejects = figures_.RunGrandTotal = 0;
        return;
    }
    LoadProgram(link_.CurrentProgramNumber);
    const TProgramRecord& p = State().Program;
    figures_.ExitNames = ExitNamesOf(p, figures_.RunGradeTotals);
    figures_.ShownProgramName = p.ProgramName;
    SetStatusText(0, PadLeft(QString::number(link_.CurrentProgramNumber), 2) + QStringLiteral(" - ") + p.ProgramName);
    for (int g = 1; g <= 15; ++g) {
        QString weights;
        // Neighbouring grades share a bound: grade 1 runs from entry 0 to entry 1, grade 2 from
        // entry 1 to entry 2, so 15 grades use 16 entries.
        const std::optional<int>& lo = p.GradeWeights[size_t(g - 1)];
        const std::optional<int>& hi = p.GradeWeights[size_t(g)];
        if (settings_.WeightMultiplier > 0) {
            auto scaled = [this](const std::optional<int>& bound) {
                // A missing bound counts as 0 here. The product is taken in 64 bits so that a
                // large bound cannot overflow; a bound of 5 with a multiplier of 10 reads 0050.
                return PadZeros(QString::number(qint64(bound.value_or(0)) * settings_.WeightMultiplier), 4);
            };
            weights = scaled(lo) + QLatin1Char('-') + scaled(hi);
        } else {
            weights = BoundText(lo) + QLatin1Char('-') + BoundText(hi);
        }
        QStringList exits;
        for (int a = 1; a <= 16; ++a)
            exits << p.GradeExits[size_t(g)][size_t(a)];
        Frame11->ShowGradeRow(g, p.GradeNames[size_t(g)], weights, exits.join(QLatin1Char(' ')));
    }
}
