#pragma once
// The machine configuration kept in c31.cfg, and the configuration string built from it.
#include <QString>
#include <array>

struct TMachineConfig {
    int ControlPortIndex = 0;  // 0 none, n = COMn
    int AuxPortIndex = 0;
    int LineCount = 0;
    int ExitCount = 0;
    int CupsPerLine = 0;
    int EncoderZeroPhase = 0;
    int MagnetOpening = 0;
    std::array<int, 7> ReadWindowStart{};  // [1..6]
    std::array<int, 7> ReadWindowEnd{};    // [1..6]
    std::array<int, 7> LineKappa{};        // [1..6]
    std::array<int, 31> ExitDistance{};    // [1..30]
    int MagnetActivationType = 0;          // 1 variable, 2 at 100 %
    int ArchivingEnabled = 0;              // the five flags: 1 on, 0 off
    int PrintLotAtEnd = 0;
    int RemoteTransmission = 0;
    int PrintGramWeights = 0;
    int TotalsInGrams = 0;

    QString MachineConfigString;  // payload of command C
};
