#pragma once
// The printed program sheet: one sorting program, a row per grade with its band, exits and packaging.
#include <QDateTime>
#include <QFont>
#include <QString>
#include <array>

class PrinterCanvas;
struct TProgramRecord;

struct ProgramSheetData {
    std::array<QString, 5> CompanyLines;  // [1..4]
    QDateTime Printed;
    int Number = 0;
    QString Name;
    std::array<QString, 16> GradeNames;  // [1..15]
    std::array<QString, 16> MinBounds;
    std::array<QString, 16> MaxBounds;
    std::array<std::array<QString, 17>, 16> Exits;  // [grade 1..15][slot 1..16]
    std::array<QString, 16> PackWeights;
    std::array<QString, 16> PackCounts;
    std::array<QString, 16> PackTypes;  // the packaging combo's text
};

// The program's texts as the editor shows them (ProgramTexts).
void FillProgramSheet(const TProgramRecord& record, int multiplier, ProgramSheetData& data);

// The print dialog, then the sheet; false when nothing was printed (cancelled, or the printer failed).
bool PrintProgramSheet(PrinterCanvas& canvas, const QFont& printFont, const ProgramSheetData& data);
