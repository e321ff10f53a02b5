/*
 * Runs the stores' free functions and the lot archive against one state object in a temporary
 * folder. SetUp points the state and the event log at that folder before the test body starts. The
 * wrappers then pass in the state's members, and those that hold their own error text hand it with
 * the result to Note, which checks that the two agree and collects the reason. TearDown finally
 * checks that no error or information box was recorded.
 */
#pragma once
// A fresh program-wide state whose ProgramDir and DataDir are a scratch folder, with one file of
// interest in it; message boxes are recorded. The stores' calls on that state are at hand under
// their short names, the reasons of their failures collected in errors. Golden files come from
// tests/storage/data.
#include "storage/CompanyHeaderFile.h"
#include "storage/CostFile.h"
#include "storage/EventLog.h"
#include "storage/LotFile.h"
#include "storage/MachineConfigFile.h"
#include "storage/ProgramsFile.h"
#include "storage/RunStateFile.h"
#include "storage/SharedState.h"

#include "RecordingMessages.h"
#include "TempDir.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A golden file that cannot be opened fails the test without stopping it: ASSERT_TRUE needs a
// function returning void, and this one returns the bytes.
inline QByteArray Golden(const char* name)
{
    QFile f(QStringLiteral(ORVANE_STORAGE_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class StorageTest : public ::testing::Test {
protected:
    // The derived fixture names the file that Put and File act on; any other file goes through dir
    // by name.
    explicit StorageTest(QString fileName) : fileName_(std::move(fileName)) {}
    void SetUp() override
    {
        state.ProgramDir = dir.Path();
        state.DataDir = dir.Path();
        // The log folder is not part of state, so without this call a folder set by an earlier
        // test in the same process would stay in use.
        SetEventLogFolder(dir.Path());
    }
    // The stores report their failures to the caller and never show a box themselves.
    void TearDown() override
    {
        EXPECT_EQ(messages.Count(MessageKind::Error), 0);
        EXPECT_EQ(messages.Count(MessageKind::Information), 0);
    }
    // A failed assertion here leaves Put but not the test that called it.
    void Put(const QByteArray& bytes) { ASSERT_TRUE(dir.Write(fileName_, bytes)); }
    QByteArray File() const { return dir.Read(fileName_); }
    TSharedState& S() { return state; }
    TLotRecord& Lot() { return state.Lot; }

    // The lot archive of the state.
    LotArchiveFile Archive() const { return LotArchiveFile(state.DataDir, state.LongLotRecords); }
    // Archive() builds its object at each call from DataDir and LongLotRecords, so a test may
    // change either between two calls and the next call follows.
    QString LotFilePath() const { return Archive().Path(); }
    // A result of 0 can mean the short layout or a failure, so success is judged by the error text
    // being empty.
    int DetectLotRecordFormat()
    {
        QString error;
        state.LongLotRecords = LotArchiveFile::DetectLongRecords(state.DataDir, &error);
        Note(error.isEmpty(), error);
        return state.LongLotRecords ? 1 : 0;
    }
    bool LoadLotList()
    {
        QString error;
        return Note(Archive().LoadLotList(state.Lots, &error), error);
    }
    bool ReadLotRecord(int n)
    {
        QString error;
        return Note(Archive().ReadLotRecord(n, state.Lot, &error), error);
    }
    // The grade names come from the current program, not from the lot, so a test of the long
    // layout has to set both.
    bool WriteLotRecord(int n)
    {
        QString error;
        return Note(Archive().WriteLotRecord(n, state.Lot, state.Program.GradeNames, &error), error);
    }
    bool DeleteLotRecord(int n)
    {
        QString error;
        return Note(Archive().DeleteLotRecord(n, &error), error);
    }

    // The leading :: is needed because the member hides the free function of the same name.
    QString ProgramsFileName() const { return ::ProgramsFileName(state.DataDir); }
    void LoadProgramList() { ::LoadProgramList(state.DataDir, state.Programs); }
    bool LoadProgramFromFile(int n) { return ::LoadProgramFromFile(state.DataDir, n, state.Program); }
    // The caller supplies the error text here, so a failure does not reach errors.
    bool SaveProgramToFile(int n, QString* error)
    {
        return ::SaveProgramToFile(state.DataDir, n, state.Program, error);
    }
    bool DeleteProgramFromFile(int n, QString* error) { return ::DeleteProgramFromFile(state.DataDir, n, error); }

    bool LoadRunState()
    {
        QString error;
        return Note(::LoadRunState(state.DataDir, state.Run, state.Lot, &error), error);
    }
    bool SaveRunState()
    {
        QString error;
        return Note(::SaveRunState(state.DataDir, state.Run, state.Lot, &error), error);
    }

    bool LoadCostSettings()
    {
        QString error;
        const auto costs = ::LoadCostSettings(state.DataDir, &error);
        // A failed load has no value, and the costs already in the state stay as they were.
        if (costs)
            state.Costs = *costs;
        return Note(costs.has_value(), error);
    }
    bool SaveCostSettings()
    {
        QString error;
        return Note(::SaveCostSettings(state.DataDir, state.Costs, false, &error), error);
    }
    bool LoadCompanyHeader()
    {
        QString error;
        return Note(::LoadCompanyHeader(state.DataDir, state.Company, &error), error);
    }
    bool SaveCompanyHeader()
    {
        QString error;
        return Note(::SaveCompanyHeader(state.DataDir, state.Company, &error), error);
    }

    bool LoadMachineConfig()
    {
        QString error;
        return Note(::LoadMachineConfig(state.DataDir, state.Machine, &error), error);
    }
    bool LoadMachineConfig4()
    {
        QString error;
        return Note(::LoadMachineConfig4(state.DataDir, state.Machine, &error), error);
    }
    bool SaveMachineConfig()
    {
        QString error;
        return Note(::SaveMachineConfig(state.DataDir, state.Machine, &error), error);
    }
    bool SaveMachineConfig4()
    {
        QString error;
        return Note(::SaveMachineConfig4(state.DataDir, state.Machine, &error), error);
    }
    void AppendMachineConfigSuffix(bool tarePerCup, bool tareIncremental, int tareIncStep, int magnetDuration)
    {
        ::AppendMachineConfigSuffix(state.Machine, tarePerCup, tareIncremental, tareIncStep, magnetDuration);
    }

    TempDir dir;
    TSharedState state;
    RecordingMessages messages;
    // The reasons the calls above gave, in order.
    QStringList errors;

private:
    // Passes ok through, so a wrapper can return it directly. A failure without a reason adds
    // nothing, which means errors counts reasons and not failed calls.
    bool Note(bool ok, const QString& error)
    {
        // A call that succeeds leaves no reason; one that fails may give one.
        EXPECT_TRUE(!ok || error.isEmpty()) << error.toStdString();
        if (!error.isEmpty())
            errors.append(error);
        return ok;
    }
    QString fileName_;
};
