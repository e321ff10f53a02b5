#pragma once
// The running lot across restarts, with the current lot in qz7.tmp.
#include <QString>

struct TRunState {
    int RunLotNumber = 0;      // 0 for none
    int RunProgramNumber = 0;  // 0 for none
    QString RunLotWeight;
};
