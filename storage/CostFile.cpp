/*
 * Loads and saves three pairs of persons and hourly lire texts as one record of 24 characters. A
 * missing file loads as zeros without being created, whereas a read failure gives no record, so
 * the caller can tell the two apart. The values stay texts throughout, and no number check is made
 * here.
 */
#include "storage/CostFile.h"

#include "platform/Ansi.h"
#include "storage/FixedField.h"
#include "storage/Folders.h"
#include "storage/SafeFile.h"

#include <QFileInfo>

namespace {

constexpr int kCategories = 3;
constexpr int kPersonsWidth = 2;
constexpr int kLireWidth = 6;
constexpr int kCategoryWidth = kPersonsWidth + kLireWidth;
constexpr int kSize = kCategories * kCategoryWidth;

QString FileName(const QString& dataDir)
{
    return FileInFolder(dataDir, QStringLiteral("c31.cst"));
}

}  // namespace

std::optional<TCostRecord> LoadCostSettings(const QString& dataDir, QString* error)
{
    TCostRecord costs;
    const QString path = FileName(dataDir);
    if (!QFileInfo::exists(path)) {
        for (int k = 1; k <= kCategories; ++k) {
            costs.CostPersons[size_t(k)] = QStringLiteral("00");
            costs.CostLireHour[size_t(k)] = QStringLiteral("000000");
        }
        return costs;
    }
    QByteArray data;
    if (!ReadFileBytes(path, data, error))
        return std::nullopt;
    const QString record = FixedRecord(data, kSize);
    for (int k = 1; k <= kCategories; ++k) {
        // Category 2 starts at 8: persons at 8 and 9, lire at 10 to 15.
        const int start = (k - 1) * kCategoryWidth;
        costs.CostPersons[size_t(k)] = record.mid(start, kPersonsWidth);
        costs.CostLireHour[size_t(k)] = record.mid(start + kPersonsWidth, kLireWidth);
    }
    return costs;
}

bool SaveCostSettings(const QString& dataDir, const TCostRecord& costs, bool create, QString* error)
{
    QString record;
    // The fields have no separators, so each must fill its exact width and come in the order
    // LoadCostSettings reads.
    for (int k = 1; k <= kCategories; ++k)
        record += RightField(costs.CostPersons[size_t(k)], kPersonsWidth) +
                  RightField(costs.CostLireHour[size_t(k)], kLireWidth);
    return WriteFileStart(FileName(dataDir), Ansi::Encode(record), create, error);
}
