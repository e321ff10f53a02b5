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
double NowMinutes()
{
    return Clock::Now() * 1440.0;
}
}  // namespace

void TMain::Totali1Click()
{
    ReadTotals();
}

bool TMain::ReadTotals()
{
    if (!UnitAnswers())
        return false;
    SetLoopMode(LoopMode::Hold);
    rcRichiestaTotali totals;
    bool read = false;
    if (UnitLink()) {
        if (endOfLot_.AutoEndOfLot) {
            read = UnitLink()->RequestTotals2(cQZ98::kAutoTotals, QStringLiteral("2"));
            UnitLink()->GetTotals2(totals);
        } else {
            read = UnitLink()->RequestTotals(cQZ98::kOperatorTotals, QStringLiteral("2"));
            UnitLink()->GetTotals(totals);
        }
        const bool shaped = endOfLot_.AutoEndOfLot ? UnitLink()->Totals2WellFormed : UnitLink()->TotalsWellFormed;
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
        figures_.RunGrandTotal = figures_.RunWorkedTotal + figures_.RunBenchRejects + figures_.RunSortingRejects;
        ShowTotals();
    }
    SetLoopMode(LoopMode::Poll);

    if (figures_.RateBaseTotal == 0)
        figures_.RateBaseTotal = figures_.RunGrandTotal;
    figures_.RateLastTotal = figures_.RunGrandTotal;
    figures_.RateLastMinutes = NowMinutes();
    const double t = figures_.RateLastMinutes - figures_.RunStartMinutes;
    const double d = double(figures_.RateLastTotal) - double(figures_.RateBaseTotal);
    Frame11->Production->setText(QStringLiteral("Produzione oraria = ") +
                                 PadLeft(QString::number(HourlyQuintals(t, d)), 4) + QStringLiteral(" ql/h"));
    if (figures_.CostEnabled) {
        // A cost that rounds to 0 for a short window does not switch the figures off for the run.
        figures_.RunCostLire = WindowCostLire(t, figures_.CostPerMinute);
        if (d > 0 && figures_.RunCostLire > 0) {
            figures_.CostPerKgLire = double(figures_.RunCostLire) / (d / 1000.0);
            figures_.CostPerKgEuro = figures_.CostPerKgLire / 1936.27;
        }
    }
    Frame11->Costo->clear();
    return read;
}

void TMain::Start1Click()
{
    ZeroUnitTotals();
}

void TMain::Costi1Click()
{
    Totali1Click();
    figures_.RateBaseTotal = figures_.RunGrandTotal;
    figures_.RunStartMinutes = NowMinutes();
    Clock::SleepUntil(Clock::Now() + 4.6296296e-6);
    Totali1Click();
}

void TMain::ShowTotals()
{
    const bool grams = State().Machine.TotalsInGrams == 1 && figures_.RunGrandTotal < 1000000;
    const QString current = Frame11->UnitLabels.first()->text();
    if (grams && current == QLatin1String("Kg"))
        Frame11->SetUnitLabels(true);
    else if (!grams && current == QLatin1String("gr"))
        Frame11->SetUnitLabels(false);
    auto weight = [grams](qint64 v) { return ShownWeight(v, grams); };
    auto percent = [this](qint64 v) { return ShownPercent(v, figures_.RunGrandTotal); };
    for (int g = 1; g <= 15; ++g)
        Frame11->TotC[size_t(g)]->setText(weight(figures_.RunGradeTotals[size_t(g)]));
    Frame11->Lavorato->setText(weight(figures_.RunWorkedTotal));
    Frame11->Pesato->setText(weight(figures_.RunBenchRejects));
    Frame11->NonPesato->setText(weight(figures_.RunSortingRejects));
    Frame11->Totale->setText(weight(figures_.RunGrandTotal));
    const bool any = figures_.RunGrandTotal > 0;
    for (int g = 1; g <= 15; ++g)
        Frame11->TotP[size_t(g)]->setText(any ? percent(figures_.RunGradeTotals[size_t(g)]) : QString());
    Frame11->LavoratoP->setText(any ? percent(figures_.RunWorkedTotal) : QString());
    Frame11->PesatoP->setText(any ? percent(figures_.RunBenchRejects) : QString());
    Frame11->NonPesatoP->setText(any ? percent(figures_.RunSortingRejects) : QString());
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
    QString name = ini.ReadString(QStringLiteral("lista"), QStringLiteral("prog%1").arg(number), QString()).left(255);
    if (name.isEmpty())
        name = QString(15, QLatin1Char('*'));
    SetStatusText(0, prefix + name.left(15));
}

void TMain::ShowProgram()
{
    if (link_.CurrentProgramNumber <= 0) {
        for (int g = 1; g <= 15; ++g) {
            Frame11->NomeCal[size_t(g)]->clear();
            Frame11->PesoCal[size_t(g)]->clear();
            Frame11->Uscite[size_t(g)]->clear();
            Frame11->TotC[size_t(g)]->setText(QStringLiteral("0"));
            Frame11->TotP[size_t(g)]->setText(QStringLiteral("0"));
        }
        for (QLabel* l : {Frame11->Lavorato, Frame11->LavoratoP, Frame11->Pesato, Frame11->PesatoP, Frame11->NonPesato,
                          Frame11->NonPesatoP, Frame11->Totale})
            l->setText(QStringLiteral("0"));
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
        Frame11->NomeCal[size_t(g)]->setText(p.GradeNames[size_t(g)]);
        const std::optional<int>& lo = p.GradeWeights[size_t(g - 1)];
        const std::optional<int>& hi = p.GradeWeights[size_t(g)];
        if (settings_.WeightMultiplier > 0) {
            auto scaled = [this](const std::optional<int>& bound) {
                return PadZeros(QString::number(qint64(bound.value_or(0)) * settings_.WeightMultiplier), 4);
            };
            Frame11->PesoCal[size_t(g)]->setText(scaled(lo) + QLatin1Char('-') + scaled(hi));
        } else {
            Frame11->PesoCal[size_t(g)]->setText(BoundText(lo) + QLatin1Char('-') + BoundText(hi));
        }
        QStringList exits;
        for (int a = 1; a <= 16; ++a)
            exits << p.GradeExits[size_t(g)][size_t(a)];
        Frame11->Uscite[size_t(g)]->setText(exits.join(QLatin1Char(' ')));
    }
}
