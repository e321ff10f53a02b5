// Every record of bolle.dat from one reading of the file, in both layouts: the same lots as reading
// them one by one, the fields a record does not carry kept from the start lot, a trailing fragment
// left out, the stop asked by the caller, and a missing file.
#include "TempDir.h"
#include "storage/LotFile.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The fields are derived from n, so a lot read under the wrong number differs from the expected
// one: for n = 2 the date is "02-03-26", the weight "200" and GradeTotals[12] is 2012. Keep n to
// one digit, or the program code, date and time grow wider than their usual form. Grades above 12
// are left at their initial value.
TLotRecord Lot(int n)
{
    TLotRecord lot;
    lot.LotProgramCode = QStringLiteral("0%1").arg(n);
    lot.LotDate = QStringLiteral("0%1-03-26").arg(n);
    lot.LotTime = QStringLiteral("10:1%1").arg(n);
    lot.LotDeclaredWeight = QString::number(100 * n);
    lot.LotCode = QStringLiteral("L%1").arg(n);
    lot.LotProducerCode = QStringLiteral("P%1").arg(n);
    lot.LotProducerName = QStringLiteral("Nome %1").arg(n);
    lot.LotNote = QStringLiteral("nota %1").arg(n);
    for (int k = 1; k <= 12; ++k)
        lot.GradeTotals[size_t(k)] = 1000 * n + k;
    lot.LotBenchRejects = n;
    lot.LotSortingRejects = 2 * n;
    return lot;
}

// GradeTotals is compared whole, including the grades that come from the start lot rather than the
// file, so both lots must begin from the same start.
bool Same(const TLotRecord& a, const TLotRecord& b)
{
    return a.LotProgramCode == b.LotProgramCode && a.LotDate == b.LotDate && a.LotTime == b.LotTime &&
           a.LotDeclaredWeight == b.LotDeclaredWeight && a.LotCode == b.LotCode &&
           a.LotProducerCode == b.LotProducerCode && a.LotProducerName == b.LotProducerName && a.LotNote == b.LotNote &&
           a.GradeTotals == b.GradeTotals && a.LotBenchRejects == b.LotBenchRejects &&
           a.LotSortingRejects == b.LotSortingRejects;
}

class LotFileRecords : public ::testing::TestWithParam<bool> {};

TEST_P(LotFileRecords, OneReadingGivesWhatReadingEachRecordGives)
{
    TempDir dir;
    const LotArchiveFile file(dir.Path(), GetParam());
    const std::array<QString, 16> names;
    // Records go in from 1 upwards, each write extending the archive by one.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(file.WriteLotRecord(n, Lot(n), names, nullptr));
    // Half a record at the end is no record.
    QByteArray bytes = dir.Read(QStringLiteral("bolle.dat"));
    // 40 bytes is less than the 195 of a short record, so the number of records has to be rounded
    // down and stays 3.
    ASSERT_TRUE(dir.Write(QStringLiteral("bolle.dat"), bytes + bytes.left(40)));

    TLotRecord start;
    for (int k = 13; k <= 15; ++k)
        start.GradeTotals[size_t(k)] = -7;  // kept
    std::vector<int> numbers;
    QString error;
    ASSERT_TRUE(file.ReadLotRecordTexts(
        start,
        [&](int n, const TLotRecord& lot, const QString&) {
            numbers.push_back(n);
            // The single reading also leaves alone what a record does not carry, so it needs its
            // own copy of start to be comparable.
            TLotRecord one = start;
            EXPECT_TRUE(file.ReadLotRecord(n, one, nullptr));
            EXPECT_TRUE(Same(lot, one)) << n;
            EXPECT_EQ(lot.GradeTotals[14], -7);
            return true;
        },
        &error));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));

    numbers.clear();
    ASSERT_TRUE(file.ReadLotRecordTexts(
        start,
        [&](int n, const TLotRecord&, const QString&) {
            numbers.push_back(n);
            // Returning false ends the reading after the current record: 1 gives true, 2 gives
            // false, so 2 is still delivered and 3 is not. The call itself returns true, since a
            // stop by the caller is no error.
            return n < 2;
        },
        &error));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, LotFileRecords, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Long" : "Short"; });

TEST(LotFileRecordsMissing, AMissingFileGivesTheFileError)
{
    TempDir dir;
    QString error;
    bool called = false;
    EXPECT_FALSE(LotArchiveFile(dir.Path(), false)
                     .ReadLotRecordTexts(
                         TLotRecord{},
                         [&](int, const TLotRecord&, const QString&) {
                             // Set only if a lot is delivered, which tells a failed opening from a
                             // reading that fails midway.
                             called = true;
                             return true;
                         },
                         &error));
    EXPECT_FALSE(called);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
