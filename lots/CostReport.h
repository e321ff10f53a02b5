#pragma once
// The printed cost report: the company header, the date line and the cost per kilogram in euro.
#include "lots/LotReport.h"

struct CostReportData {
    std::array<QString, 5> CompanyLines;  // [1..4]
    QDate Date;
    QTime Time;
    QString DateSeparator = QStringLiteral("/");
    double CostPerKgEuro = 0;
};

// The print dialog is always shown; with no printer installed nothing is printed.
PrintResult PrintCostReport(PrinterCanvas& canvas, const QFont& printFont, const CostReportData& data,
                            const ReportProgress& progress = {});
