#pragma once
// The installation values of the main window's settings: what the installation dialog edits
// besides the machine configuration.

struct TInstallSettings {
    int EncoderDirection = 0;  // 0 anticlockwise (left), 1 clockwise (right)
    int TareDelay = 0;
    int FcDistance = 0;
    int PointGest = 0;
    bool MagnetThreeStep = false;
    int MagnetDuration = 0;
    bool TarePerCup = false;
    bool TareIncremental = false;
    int TareIncStep = 1;
};
