// The printed reports of the main window: the lot report, the sampling print, the cost report and
// the program sheet.
#include "console/TMain.h"

#include "console/TFrame1.h"
#include "lots/CostReport.h"
#include "lots/LotFigures.h"
#include "lots/LotReport.h"
#include "lots/TNewBolla.h"
#include "platform/Messages.h"
#include "platform/PrinterCanvas.h"
#include "programs/ProgramSheet.h"
#include "programs/ProgramTexts.h"
#include "setup/TParProg.h"
#include "storage/SharedState.h"
#include "storage/TextHelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace {

// Copies lot, program, cost and total figures into plain data records and hands each record to a
// print function, with a PrinterCanvas made for that one printout. The lot report draws on three
// sources: the shared lot record, the figures passed in and the texts in figures_, so its caller
// fills them beforehand. The sampling print does this from the running totals and the run header,
// while the program sheet needs only a stored program. After each print the canvas is asked for
// its error.
QFont PrintFontOf(const TMainForms& forms, const TMainSettings& settings)
{
    return forms.ParProg ? settings.ProgramParams.PrintFont : QFont(QStringLiteral("Arial"), 8);
}

// A printer that failed on the way is told; no printer and a cancelled dialog are not.
void TellPrinterError(const PrinterCanvas& canvas)
{
    if (!canvas.Error().isEmpty())
        Messages().Error(canvas.Error());
}

}  // namespace

// Without withProgram the program name, grade names, bounds and exits stay at their defaults and
// gram weights are switched off, so nothing of a program that is not the running one reaches the
// paper. Totals and percentages are copied either way.
void TMain::PrintLotReport(int number, const QString& title, const LotReportFigures& figures, bool withProgram)
{
    const TSharedState& s = State();
    const TProgramTexts program = ProgramTexts(s.Program, settings_.WeightMultiplier);
    LotReportData d;
    d.CompanyLines = s.Company.CompanyLines;
    d.Date = figures.Date;
    d.Time = figures.Time;
    d.LotCode = s.Lot.LotCode;
    d.ProducerCode = s.Lot.LotProducerCode;
    d.ProducerName = s.Lot.LotProducerName;
    d.Note = s.Lot.LotNote;
    d.ProgramCode = s.Lot.LotProgramCode;
    if (withProgram)
        d.ProgramName = program.Name;
    d.PrintGramWeights = withProgram && s.Machine.PrintGramWeights == 1;
    d.TotalsInGrams = s.Machine.TotalsInGrams == 1;
    d.UnitLabel = figures.UnitLabel;
    const LotFigures::Shown& shown = figures.Figures;
    // Grades count from 1 to 15; slot 0 of these arrays is not filled.
    for (size_t k = 1; k <= 15; ++k) {
        if (withProgram) {
            d.GradeNames[k] = program.GradeNames[k];
            d.MinBounds[k] = program.MinBounds[k];
            d.MaxBounds[k] = program.MaxBounds[k];
            d.Exits[k] = program.Exits[k];
        }
        d.Totals[k] = shown.Totals[k];
        d.Percents[k] = shown.Percents[k];
    }
    d.Lavorato = shown.Lavorato;
    d.LavoratoP = shown.LavoratoP;
    d.Pesato = shown.Pesato;
    d.PesatoP = shown.PesatoP;
    d.NonPesato = shown.NonPesato;
    d.NonPesatoP = shown.NonPesatoP;
    d.Totale = shown.Totale;
    // These four texts come from figures_ and not from the argument, so whatever an earlier caller
    // left there would be printed again.
    d.HourlyProduction = figures_.ProductionText;
    d.CostLabel = figures_.CostTextTitle;
    d.CostLire = figures_.CostTextLire;
    d.CostEuro = figures_.CostTextEuro;

    PrinterCanvas canvas;
    ::PrintLotReport(canvas, PrintFontOf(Forms, settings_), endOfLot_.AutoEndOfLot, number, title, d,
                     [this](const QString& text) { SetStatusText(2, text); });
    TellPrinterError(canvas);
}

void TMain::Stampa3Click()
{
    const QString s = PadLeft(QString::number(link_.CurrentProgramNumber), 2);
    // With no program known (or one no longer stored) the record still holds the last one loaded,
    // which is not the running one: the report then names no program.
    const bool programKnown = LoadProgram(link_.CurrentProgramNumber);
    TNewBolla& form = *Forms.NewBolla;
    form.SetProgramCode(s);
    form.SetCorrections(false, false);
    // Runs before the cost texts are kept and the run totals are read below, so both are taken
    // after it.
    Totali1Click();
    KeepCostTexts();
    TSharedState& st = State();
    st.Lot.LotProgramCode = s;
    // The weights come from the unit's totals in grams, in the unit the lot form names: the run
    // display shows kilograms above 1,000,000 g.
    const bool grams = st.Machine.TotalsInGrams == 1;
    form.SetUnitLabels(grams);
    LotReportFigures figures;
    figures.Figures = ShowRunTotalsInLotForm(grams ? LotFigures::GramsText : LotFigures::KilogramText);
    figures.UnitLabel = LotFigures::UnitLabel(grams);
    // One reading of the clock serves both the form and the report, so the two cannot differ by a
    // second or around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    form.SetLotDateTime(now);
    figures.Date = now.date();
    figures.Time = now.time();
    const TLotRecord& header = endOfLot_.RunHeader;
    // PrintLotReport reads code, producer and note from the shared lot record, so the run header
    // must be copied there before the call. It stays there afterwards.
    st.Lot.LotProducerCode = header.LotProducerCode;
    st.Lot.LotProducerName = header.LotProducerName;
    st.Lot.LotNote = header.LotNote;
    st.Lot.LotCode = header.LotCode;
    PrintLotReport(0, QStringLiteral("CAMPIONATURA"), figures, programKnown);
    // Cleared once the report is out, or the next lot report would carry the costs of this
    // sampling.
    figures_.CostTextTitle.clear();
    figures_.CostTextLire.clear();
    figures_.CostTextEuro.clear();
}

void TMain::Stampacosti1Click()
{
    // PrintCostReport does not recalculate: it prints CostPerKgEuro as it stands, so the totals
    // come first.
    Totali1Click();
    PrintCostReport();
}

void TMain::PrintCostReport()
{
    const TNewBolla& form = *Forms.NewBolla;
    CostReportData d;
    d.CompanyLines = State().Company.CompanyLines;
    // Date and time are those the lot form holds, not the clock's.
    d.Date = form.LotDate();
    d.Time = form.LotTime();
    d.CostPerKgEuro = figures_.CostPerKgEuro;
    PrinterCanvas canvas;
    ::PrintCostReport(canvas, PrintFontOf(Forms, settings_), d,
                      [this](const QString& text) { SetStatusText(2, text); });
    TellPrinterError(canvas);
}

void TMain::Stampa1Click()
{
    const int n = PickProgram(QStringLiteral(" Stampa Programma "), 6);
    if (n <= 0)
        return;
    // A program loaded here replaces the one in the shared record, from which FillProgramSheet
    // reads below.
    LoadProgram(n);
    ProgramSheetData d;
    d.CompanyLines = State().Company.CompanyLines;
    d.Printed = QDateTime::currentDateTime();
    d.Number = n;
    FillProgramSheet(State().Program, settings_.WeightMultiplier, d);
    PrinterCanvas canvas;
    PrintProgramSheet(canvas, PrintFontOf(Forms, settings_), d);
    TellPrinterError(canvas);
}
