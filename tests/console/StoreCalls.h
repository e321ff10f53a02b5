/*
 * Lets a console test call the file stores with just a TSharedState and, where needed, a record or
 * program number. The lot wrappers build their store through Archive and pass its result through
 * Reported, as SaveRunState does. The program wrappers go straight to the stores, and
 * SaveProgramToFile hands the error text to the caller.
 */
#pragma once
// The file stores called on a console's program-wide state, as the console tests prepare and check
// its files; a failure with a reason fails the test.
#include "storage/LotFile.h"
#include "storage/ProgramsFile.h"
#include "storage/RunStateFile.h"
#include "storage/SharedState.h"

#include <QString>
#include <gtest/gtest.h>

namespace StoreCalls {

// A false without a text is passed on as a plain answer; a text fails the test even beside true.
// The text comes by reference because the store fills it within the same argument list: a copy
// could be taken while it is still empty.
inline bool Reported(bool ok, const QString& error)
{
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return ok;
}

inline LotArchiveFile Archive(const TSharedState& s)
{
    return LotArchiveFile(s.DataDir, s.LongLotRecords);
}

}  // namespace StoreCalls

inline bool SaveRunState(const TSharedState& s)
{
    QString error;
    return StoreCalls::Reported(::SaveRunState(s.DataDir, s.Run, s.Lot, &error), error);
}

inline bool WriteLotRecord(const TSharedState& s, int n)
{
    QString error;
    return StoreCalls::Reported(StoreCalls::Archive(s).WriteLotRecord(n, s.Lot, s.Program.GradeNames, &error), error);
}

inline bool DeleteLotRecord(const TSharedState& s, int n)
{
    QString error;
    return StoreCalls::Reported(StoreCalls::Archive(s).DeleteLotRecord(n, &error), error);
}

inline bool ReadLotRecord(TSharedState& s, int n)
{
    QString error;
    return StoreCalls::Reported(StoreCalls::Archive(s).ReadLotRecord(n, s.Lot, &error), error);
}

inline bool LoadLotList(TSharedState& s)
{
    QString error;
    return StoreCalls::Reported(StoreCalls::Archive(s).LoadLotList(s.Lots, &error), error);
}

inline QString LotFilePath(const TSharedState& s)
{
    return LotArchiveFile::Path(s.DataDir);
}

inline bool LoadProgramFromFile(TSharedState& s, int n)
{
    return ::LoadProgramFromFile(s.DataDir, n, s.Program);
}

inline bool SaveProgramToFile(TSharedState& s, int n, QString* error)
{
    return ::SaveProgramToFile(s.DataDir, n, s.Program, error);
}

inline void LoadProgramList(TSharedState& s)
{
    ::LoadProgramList(s.DataDir, s.Programs);
}
