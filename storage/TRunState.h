#pragma once
// The running lot across restarts, with the current lot in qz7.tmp.
#include <QString>

struct TRunState {
    int RunLotNumber = 0;      // 0 for none
    int RunProgramNumber = 0;  // 0 for none
    QString RunLotWeight;
    // The zeroing command ("v1" or "V1") still owed to the unit after its lot was stored; empty
    // for none. Written as a 22nd line only while one is owed, which readers of 21 lines ignore.
    QString PendingZeroing;
};
