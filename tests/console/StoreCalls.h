#pragma once
// The file stores called on the console's program-wide state, as the console tests prepare and
// check its files; a failure fails the test with its reason.
#include "LotFile.h"
#include "ProgramsFile.h"
#include "RunStateFile.h"
#include "SharedState.h"

#include <QString>
#include <gtest/gtest.h>

namespace StoreCalls {

inline TSharedState& State()
{
    return Shared();
}

inline bool Reported(bool ok, const QString& error)
{
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return ok;
}

}  // namespace StoreCalls

inline bool SaveRunState()
{
    const TSharedState& s = StoreCalls::State();
    QString error;
    return StoreCalls::Reported(::SaveRunState(s.DataDir, s.Run, s.Lot, &error), error);
}

inline bool WriteLotRecord(int n)
{
    const TSharedState& s = StoreCalls::State();
    QString error;
    const LotArchiveFile archive(s.DataDir, s.LongLotRecords);
    return StoreCalls::Reported(archive.WriteLotRecord(n, s.Lot, s.Program.GradeNames, &error), error);
}

inline bool LoadProgramFromFile(int n)
{
    TSharedState& s = StoreCalls::State();
    return ::LoadProgramFromFile(s.DataDir, n, s.Program);
}

inline bool SaveProgramToFile(int n, QString* error)
{
    TSharedState& s = StoreCalls::State();
    return ::SaveProgramToFile(s.DataDir, n, s.Program, error);
}

inline void LoadProgramList()
{
    TSharedState& s = StoreCalls::State();
    ::LoadProgramList(s.DataDir, s.Programs);
}

inline bool DeleteLotRecord(int n)
{
    const TSharedState& s = StoreCalls::State();
    QString error;
    const LotArchiveFile archive(s.DataDir, s.LongLotRecords);
    return StoreCalls::Reported(archive.DeleteLotRecord(n, &error), error);
}

inline bool LoadLotList()
{
    TSharedState& s = StoreCalls::State();
    QString error;
    const LotArchiveFile archive(s.DataDir, s.LongLotRecords);
    return StoreCalls::Reported(archive.LoadLotList(s.Lots, &error), error);
}

inline bool ReadLotRecord(int n)
{
    TSharedState& s = StoreCalls::State();
    QString error;
    const LotArchiveFile archive(s.DataDir, s.LongLotRecords);
    return StoreCalls::Reported(archive.ReadLotRecord(n, s.Lot, &error), error);
}

inline QString LotFilePath()
{
    return LotArchiveFile::Path(StoreCalls::State().DataDir);
}
