#pragma once
// The installation the setup tests start from.
#include "setup/TInstallSettings.h"
#include "storage/TMachineConfig.h"

// Magnets of activation type 2, the control unit on COM<port>, lines lines of cups cups, exits exits.
inline TMachineConfig InstallLayout(int port, int lines, int exits, int cups)
{
    TMachineConfig c;
    c.ControlPortIndex = port;
    c.LineCount = lines;
    c.ExitCount = exits;
    c.CupsPerLine = cups;
    c.MagnetActivationType = 2;
    return c;
}

// Magnets held 50.
inline TInstallSettings DefaultSettings()
{
    TInstallSettings s;
    s.MagnetDuration = 50;
    return s;
}
