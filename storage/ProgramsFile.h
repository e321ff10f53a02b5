#pragma once
// The programs file programmi.qz7 in a data folder, an INI file: section [lista] names every stored
// program (key prog<N> = name), section [prog<N>] holds its grade data. Each call reads the file
// afresh; every change is written back before the call returns.
#include "storage/TProgramList.h"
#include "storage/TProgramRecord.h"

#include <QString>

// dataDir + "/programmi.qz7" (an empty dataDir: the executable's folder).
QString ProgramsFileName(const QString& dataDir);

// Whether the file at path reads as a programs file: an INI file (IniFile::CheckSyntax) with its
// section [lista]. False with the fault in *error.
bool CheckProgramsFile(const QString& path, QString* error);

// The program list from [lista], programs 1 to 999 in increasing number; entry k (from 1) is the
// k-th program. A missing file gives ProgramCount 0 and leaves the lists alone.
void LoadProgramList(const QString& dataDir, TProgramList& list);

// Program n into program; false, with nothing changed, when [lista] has no name for n. Exit slots
// shorter than two characters and packaging values shorter than six get '0's in front; a packaging
// type the file does not name leaves the one program had.
bool LoadProgramFromFile(const QString& dataDir, int n, TProgramRecord& program);

// A bound as the editor and the run display show a stored one: right-justified in 3 characters as
// the programs file and table give it (" 80"); empty for none.
QString BoundText(const std::optional<int>& bound);

// program as program n. Nothing is written, and the reason is in *error, when the program has no
// name (it could not be listed again) or has no weight bound, or when the file
// cannot be written. Exit slots shorter than two characters are zero-filled in program first. A text
// with blanks at its ends or in a pair of quotes is written in double quotes, so that it loads as it was.
bool SaveProgramToFile(const QString& dataDir, int n, TProgramRecord& program, QString* error);

// Removes prog<n> from [lista] and the section [prog<n>]; a program not in the file changes nothing.
// False, with the reason in *error, when the file cannot be written.
bool DeleteProgramFromFile(const QString& dataDir, int n, QString* error);
