#pragma once
// The programs file programmi.qz7 in DataDir, an INI file: section [lista] names every stored
// program (key prog<N> = name), section [prog<N>] holds its grade data. Each call reads the file
// afresh; every change is written back before the call returns.
#include <QString>

// DataDir + "/programmi.qz7".
QString ProgramsFileName();

// The program list from [lista], programs 1 to 999 in increasing number; entry k (from 1) is the
// k-th program. A missing file gives ProgramCount 0 and leaves the lists alone.
void LoadProgramList();

// Program n into the current program; false, with nothing changed, when [lista] has no name for n.
// Exit slots shorter than two characters and packaging values shorter than six get '0's in front.
bool LoadProgramFromFile(int n);

// The current program as program n. Nothing is written, and the reason is in *error, when the
// program has no name (it could not be listed again) or a weight bound is not a whole number, or
// when the file cannot be written. Exit slots shorter than two characters are zero-filled first.
bool SaveProgramToFile(int n, QString* error);

// Removes prog<n> from [lista] and the section [prog<n>]; a program not in the file changes nothing.
// False, with the reason in *error, when the file cannot be written.
bool DeleteProgramFromFile(int n, QString* error);
