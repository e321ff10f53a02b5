// The oscilloscope's capture file, read back byte for byte from a scratch working folder.
#include "storage/OscCaptureFile.h"

#include "TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// A trace as the capture keeps it: the cup and samples 1 to 100.
OscCaptureRecord Record(const QString& cup, int base)
{
    OscCaptureRecord r;
    r.Cup = cup;
    // Numbering starts at 1 while the list starts at 0, so sample k sits at index k - 1. Base 500
    // gives 0501 to 0600.
    for (int k = 1; k <= 100; ++k)
        r.Samples << QStringLiteral("%1").arg(base + k, 4, 10, QLatin1Char('0'));
    return r;
}

class OscCaptureFile : public ::testing::Test {
protected:
    // AppendOscFile gets no folder, so its file lands in the current one. That setting belongs to
    // the whole process and has to be put back after each test.
    void SetUp() override
    {
        old_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    }
    // Runs before the members are destroyed, so the scratch folder is no longer the current one
    // when dir goes away.
    void TearDown() override { QDir::setCurrent(old_); }

    TempDir dir;

private:
    QString old_;
};

TEST_F(OscCaptureFile, RecordsAreAppendedByteForByte)
{
    OscCaptureRecord first = Record(QStringLiteral("0007"), 0);
    OscCaptureRecord second = Record(QStringLiteral("  12"), 500);
    // Index 2 is sample 3, which is why the expected bytes below make an exception for k == 3.
    second.Samples[2] = QStringLiteral("  -5");  // a sample text goes as it came

    EXPECT_EQ(OscFileName(QStringLiteral("2")), QStringLiteral("ondal2.osc"));
    ASSERT_TRUE(AppendOscFile(QStringLiteral("2"), &first, nullptr));
    ASSERT_TRUE(AppendOscFile(QStringLiteral("2"), &second, nullptr));

    // Built by hand rather than with the writer: a T= line with the cup text unchanged, then the
    // hundred samples on one line, with commas between them and CR LF after the last.
    QByteArray expected = "T=0007\r\n";
    for (int k = 1; k <= 100; ++k)
        expected += QByteArray::number(k).rightJustified(4, '0') + (k < 100 ? "," : "\r\n");
    expected += "T=  12\r\n";
    for (int k = 1; k <= 100; ++k) {
        const QByteArray sample = k == 3 ? QByteArray("  -5") : QByteArray::number(500 + k).rightJustified(4, '0');
        expected += sample + (k < 100 ? "," : "\r\n");
    }
    EXPECT_EQ(dir.Read(QStringLiteral("ondal2.osc")), expected);
    EXPECT_FALSE(dir.Exists(QStringLiteral("ondal1.osc")));
}

TEST_F(OscCaptureFile, AnExistingFileKeepsItsBytesAndNoRecordWritesNothing)
{
    ASSERT_TRUE(dir.Write(QStringLiteral("ondal4.osc"), "earlier\r\n"));
    // A null record is a valid call that succeeds and adds nothing.
    ASSERT_TRUE(AppendOscFile(QStringLiteral("4"), nullptr, nullptr));
    EXPECT_EQ(dir.Read(QStringLiteral("ondal4.osc")), QByteArray("earlier\r\n"));

    // Without a record a missing file is still created, empty.
    ASSERT_TRUE(AppendOscFile(QStringLiteral("5"), nullptr, nullptr));
    EXPECT_TRUE(dir.Exists(QStringLiteral("ondal5.osc")));
    EXPECT_TRUE(dir.Read(QStringLiteral("ondal5.osc")).isEmpty());

    const OscCaptureRecord r = Record(QStringLiteral("0001"), 0);
    ASSERT_TRUE(AppendOscFile(QStringLiteral("4"), &r, nullptr));
    // The new record starts right after the old bytes, with no separator added.
    EXPECT_TRUE(dir.Read(QStringLiteral("ondal4.osc")).startsWith("earlier\r\nT=0001\r\n0001,0002,"));
}

TEST_F(OscCaptureFile, AFileThatCannotBeOpenedIsAFailureWithItsName)
{
    // A folder of that name makes the open fail without relying on file permissions.
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("ondal6.osc")));
    const OscCaptureRecord r = Record(QStringLiteral("0001"), 0);
    QString error;
    EXPECT_FALSE(AppendOscFile(QStringLiteral("6"), &r, &error));
    EXPECT_EQ(error, QStringLiteral("Impossibile aprire il file ondal6.osc"));
}

}  // namespace
