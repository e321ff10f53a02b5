#pragma once
// A fresh shared state whose ProgramDir and DataDir are a scratch folder, with one file of interest
// in it; message boxes are recorded. Golden files come from tests/storage/data.
#include "SharedState.h"

#include "RecordingMessages.h"
#include "TempDir.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline QByteArray Golden(const char* name)
{
    QFile f(QStringLiteral(ORVANE_STORAGE_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class StorageTest : public ::testing::Test {
protected:
    explicit StorageTest(QString fileName) : fileName_(std::move(fileName)) {}
    void SetUp() override
    {
        Shared() = TSharedState{};
        Shared().ProgramDir = dir.Path();
        Shared().DataDir = dir.Path();
    }
    void Put(const QByteArray& bytes) { ASSERT_TRUE(dir.Write(fileName_, bytes)); }
    QByteArray File() const { return dir.Read(fileName_); }
    TLotRecord& Lot() { return Shared().Lot; }

    TempDir dir;
    RecordingMessages messages;

private:
    QString fileName_;
};
