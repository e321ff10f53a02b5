#pragma once
// A program of fifteen grades, as the console and bench tests store it.
#include "storage/TProgramRecord.h"

#include <QString>

// Fills in the program: named name, grades C1 to C15 with bounds from base up in steps of 10 and 999
// on top, every exit "00" but, with gradeToExit, exit 1 of grade g, which is g; packs "000000" of
// type "Peso". The record's other fields stay as they are.
inline void FillSortingProgram(TProgramRecord& p, const QString& name, int base = 80, bool gradeToExit = true)
{
    p.ProgramName = name;
    for (int i = 0; i <= 15; ++i)
        p.GradeWeights[size_t(i)] = i < 15 ? base + 10 * i : 999;
    for (int g = 1; g <= 15; ++g) {
        p.GradeNames[size_t(g)] = QStringLiteral("C%1").arg(g);
        for (int a = 1; a <= 16; ++a)
            p.GradeExits[size_t(g)][size_t(a)] = QStringLiteral("00");
        if (gradeToExit)
            p.GradeExits[size_t(g)][1] = QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0'));
        p.PackWeights[size_t(g)] = p.PackCounts[size_t(g)] = QStringLiteral("000000");
        p.PackTypes[size_t(g)] = QStringLiteral("Peso");
    }
}
