/*
 * Plain producer data; nothing here ties the count to the lists' lengths.
 */
#pragma once
#include <QStringList>

struct TProducerList {
    int ProducerCount = 0;
    QStringList ProducerCodes;
    QStringList ProducerNames;
};
