#pragma once
// One traceability record, per exit row 1..15.
#include <QString>
#include <array>

struct TTraceRecord {
    std::array<QString, 16> TraceExitNumbers;
    std::array<QString, 16> TraceExitWeights;  // control-unit weight units since the previous record
    std::array<QString, 16> TraceExitPieces;
    std::array<QString, 16> TraceExitNames;
    QString TraceStartTime;
    QString TraceEndTime;
    QString TraceDuration;  // hh:nn:ss
    QString TraceBarcode;
    QString TraceProgramName;
};
