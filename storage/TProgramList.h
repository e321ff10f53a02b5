#pragma once
// Programs shown by the pickers: entry k (from 1) is row k-1 of every program picker.
#include <QList>
#include <QStringList>

struct TProgramList {
    int ProgramCount = 0;
    QStringList ProgramNames;
    QList<int> ProgramNumbers;
};
