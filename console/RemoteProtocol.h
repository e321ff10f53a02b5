#pragma once
// The texts of the remote-control line protocol: taking a line out of what one read brought, the
// weight-factor line, the configuration text and the fields a client sends back in its place.
#include "setup/TInstallSettings.h"
#include "storage/TMachineConfig.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace RemoteProtocol {

// A client that goes on for more than this many bytes without a line end (LF; a CR is not
// counted) is disconnected.
inline constexpr int kMaxLineBytes = 1024;

// What one read brings: the line it holds (the bytes before its first CR; empty when it holds no
// CR), or none when it holds no LF. Nothing is kept for the next read but a count of the bytes
// sent since the last LF, for the bound.
struct TakenLine {
    std::optional<QByteArray> Line;
    int UnendedBytes = 0;  // bytes after the last LF, added to those before when there is none
    bool TooLong = false;  // more than kMaxLineBytes without a line end, or a longer line
};
TakenLine TakeLine(const QByteArray& read, int unendedBefore);

// Lines 1 to 4, each right-justified to 4 characters and followed by a blank.
QString WeightFactorLine(const std::array<int, 7>& lineKappa);

// The 66 characters (when every value fits) after "CFG=": the machine configuration with the
// installation values that are not in it (tare delay, encoder direction, three-step magnets) and
// the weight multiplier.
QString ConfigText(const TMachineConfig& machine, const TInstallSettings& install, int weightMultiplier);

// The fields a client sends after "set_cfg=", in the layout of the first 65 characters of the
// configuration text, each read and checked against the range its stored field can carry.
struct ConfigFields {
    int LineCount = 0;
    int ExitCount = 0;
    int TareDelay = 0;
    int CupsPerLine = 0;
    int EncoderZeroPhase = 0;
    int EncoderDirection = 0;
    int MagnetMode = 0;  // activation type + 2 for three steps
    int ControlPortIndex = 0;
    int AuxPortIndex = 0;
    int MagnetOpening = 0;
    std::array<int, 5> ReadWindowStart{};  // [1..4]
    std::array<int, 5> ReadWindowEnd{};    // [1..4]
    std::array<int, 17> ExitDistance{};    // [1..16]
};
// Nothing when a field is not a whole number (a missing one counts as not a number) or is out of
// its range.
std::optional<ConfigFields> ReadConfigFields(const QString& fields);

// Checked fields into the machine configuration and the installation values they belong to; the
// weight multiplier is not one of them.
void StoreConfigFields(const ConfigFields& fields, TMachineConfig& machine, TInstallSettings& install);

// A line's weight factor for "set_kappa ": its line digit (any character, only 1 to 4 choose a
// line) and the factor from characters 13 to 16; nothing when that is not a whole number from 0 to
// 9999.
struct KappaField {
    QChar Line;
    int Kappa = 0;
};
std::optional<KappaField> ReadKappaField(const QString& line);

// The argument of the trace command taken from "test_osc ": a line digit 1 to 6, then digits, with
// blanks at the end at most; anything else would reach the unit's command line.
bool TraceArgumentValid(const QString& argument);

}  // namespace RemoteProtocol
