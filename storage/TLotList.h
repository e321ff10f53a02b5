/*
 * Holds a lot count and two text lists beside it.
 */
#pragma once
#include <QStringList>

struct TLotList {
    int LotCount = 0;
    QStringList LotLines;
    QStringList LotNumbers;
};
