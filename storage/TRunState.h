#pragma once
// The running lot across restarts, with the current lot in qz7.tmp.
#include <QString>
#include <array>

struct TRunState {
    int RunLotNumber = 0;      // 0 for none
    int RunProgramNumber = 0;  // 0 for none
    QString RunLotWeight;
    // The zeroing command ("v1" or "V1") still owed to the unit after its lot was stored; empty
    // for none. Written as a 22nd line only while one is owed, which readers of 21 lines ignore.
    QString PendingZeroing;
    // The lot of the end state that the unit still shows has been stored: a start-up that finds
    // the unit in that state stores nothing. Written as a 22nd line "archiviata" while no zeroing
    // is owed, which readers of 21 lines ignore; cleared when the unit works again.
    bool EndStateStored = false;
    // The texts of the weight lines of qz7.tmp (RunStateFigures order) as read, or as the run
    // display showed the figures. A weight is written with its text while the text still reads as
    // that weight, so that a run state written back from what was read is the same file and a
    // figure keeps the padding the display gave it; otherwise the weight's own digits.
    std::array<QString, 14> FigureTexts;
};

// Where each weight of the lot stands in TRunState::FigureTexts (file order).
namespace RunStateFigures {
inline constexpr int kSortingRejects = 0;
inline constexpr int kBenchRejects = 1;
inline constexpr int Grade(int k)
{
    return 1 + k;  // grades 1 to 12
}
}  // namespace RunStateFigures
