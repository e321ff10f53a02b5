#pragma once
// The printed lot report: one lot's header, its program's grade rows, its totals and costs.
#include "lots/LotFigures.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <QTime>
#include <array>
#include <functional>

class PrinterCanvas;

// What the report prints, text for text as the lot form, the program editor and the main form show it.
struct LotReportData {
    std::array<QString, 5> CompanyLines;  // [1..4]
    QDate Date;
    QTime Time;
    QString LotCode;
    QString ProducerCode;
    QString ProducerName;
    QString Note;
    QString ProgramCode;
    QString ProgramName;
    bool PrintGramWeights = false;
    bool TotalsInGrams = false;
    QString UnitLabel;                              // the unit the lot form's totals are in: "gr" or "Kg"
    std::array<QString, 16> GradeNames;             // [1..15]
    std::array<QString, 16> MinBounds;              // [1..15]
    std::array<QString, 16> MaxBounds;              // [1..15]
    std::array<std::array<QString, 17>, 16> Exits;  // [grade 1..15][slot 1..16]
    std::array<QString, 16> Totals;                 // [1..15]
    std::array<QString, 16> Percents;               // [1..15]
    QString Lavorato, LavoratoP, Pesato, PesatoP, NonPesato, NonPesatoP, Totale;
    QString HourlyProduction, CostLabel, CostLire, CostEuro;
};

// The lot's figures as the report prints them, the unit they are in and the lot's date and time.
struct LotReportFigures {
    LotFigures::Shown Figures;
    QString UnitLabel;  // "gr" or "Kg"
    QDate Date;
    QTime Time;
};

// The texts of the progress the report shows while it prints.
using ReportProgress = std::function<void(const QString& text)>;

enum class PrintResult { Printed, NoPrinter, Cancelled, Failed };

// Prints the lot report of lot number n (0 or below: none) under the title on the canvas's printer.
// With no printer installed it prints nothing; unless withoutDialog the print dialog is shown first.
PrintResult PrintLotReport(PrinterCanvas& canvas, const QFont& printFont, bool withoutDialog, int n,
                           const QString& title, const LotReportData& data, const ReportProgress& progress = {});

// Draws the page on a begun document.
void DrawLotReport(PrinterCanvas& canvas, const QFont& printFont, int n, const QString& title,
                   const LotReportData& data, const ReportProgress& progress = {});
