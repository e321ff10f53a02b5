#pragma once
// c31.cfg in a data folder, in its 6-line layout (167 characters) and the older 4-line layout
// (151 characters), and the configuration string of command C built from the same values.
#include "storage/TMachineConfig.h"

#include <QString>

// Read the file into config (the defaults when it is missing) and rebuild
// MachineConfigString without its suffix, in the 6-line or the 4-line form. The file is read in the
// layout it is in, whichever form is built. An invalid field leaves its value as it was; the string
// holds every value to its field's range. False, with the reason in *error and the values as they
// were, when the file cannot be read.
bool LoadMachineConfig(const QString& dataDir, TMachineConfig& config, QString* error);
bool LoadMachineConfig4(const QString& dataDir, TMachineConfig& config, QString* error);

// Whether the file holds a whole record in one of the two layouts, as the writer makes it: 167 or
// 151 characters (one line end after them at most), "1" and "9" in positions 1 and 3, a whole
// number in every numeric field, 1 to 6 lines, 1 to 30 exits, and the flag positions holding "0"
// or "1" (12, 13) and "S" or "N" (14 to 17). False with the first fault in *error.
bool CheckMachineConfigFile(const QString& path, QString* error);

// Limit the values into their ranges and write the record from the start of the file without
// truncating it; then rebuild MachineConfigString without its suffix. SaveMachineConfig4 writes the
// 4-line record, cut to its length, unless the file is already in the 6-line layout, which it then
// keeps. False, with the reason in *error, when the file cannot be written.
bool SaveMachineConfig(const QString& dataDir, TMachineConfig& config, QString* error);
bool SaveMachineConfig4(const QString& dataDir, TMachineConfig& config, QString* error);

// Every value into the range its field holds, so that no field shifts the ones after it.
void ClampMachineConfig(TMachineConfig& config);

// The three characters that follow the 6-line string: tare mode ("L" per line, "T" per cup, else
// the incremental step digit, held to 1..6) and the magnet pulse duration in two digits (three from
// 100; held to 0..255).
QString MachineConfigSuffix(bool tarePerCup, bool tareIncremental, int tareIncStep, int magnetDuration);
void AppendMachineConfigSuffix(TMachineConfig& config, bool tarePerCup, bool tareIncremental, int tareIncStep,
                               int magnetDuration);
