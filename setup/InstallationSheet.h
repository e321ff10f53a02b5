#pragma once
// The printed installation sheet: the machine's installation values as the installation dialog shows them.
#include <QDateTime>
#include <QFont>
#include <QString>
#include <array>

class PrinterCanvas;

struct InstallationSheetData {
    QDateTime Printed;
    QString ComSel1, ComSel2, LineeSel1, UsciteSel2, NumTazze1, TipoAttivMagn1, FaseZero, Apertura;
    QString DurataMagn;                      // the characters its field shows, "05" for 5
    int EncoderDirection = 0;                // 1: right
    std::array<QString, 7> Ini, Fin, Kappa;  // [1..6]
    std::array<QString, 25> Dist;            // [1..24]
};

// The lines of the sheet, top to bottom; an empty entry stands for a rule.
QStringList InstallationSheetLines(const InstallationSheetData& data);

// The print dialog, then the sheet; false when nothing was printed (no printer, cancelled, failed).
bool PrintInstallationSheet(PrinterCanvas& canvas, const QFont& printFont, const InstallationSheetData& data);
