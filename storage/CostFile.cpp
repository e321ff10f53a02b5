#include "CostFile.h"

#include "Ansi.h"
#include "FixedField.h"
#include "SafeFile.h"
#include "SharedState.h"

#include <QFileInfo>

namespace {

constexpr int kCategories = 3;
constexpr int kPersonsWidth = 2;
constexpr int kLireWidth = 6;
constexpr int kCategoryWidth = kPersonsWidth + kLireWidth;
constexpr int kSize = kCategories * kCategoryWidth;

QString FileName()
{
    return DataFile(QStringLiteral("c31.cst"));
}

}  // namespace

bool LoadCostSettings()
{
    TCostRecord& costs = Shared().Costs;
    const QString path = FileName();
    if (!QFileInfo::exists(path)) {
        for (int k = 1; k <= kCategories; ++k) {
            costs.CostPersons[size_t(k)] = QStringLiteral("00");
            costs.CostLireHour[size_t(k)] = QStringLiteral("000000");
        }
        return true;
    }
    QByteArray data;
    if (!ReadFileBytes(path, data))
        return false;
    const QString record = FixedRecord(data, kSize);
    for (int k = 1; k <= kCategories; ++k) {
        const int start = (k - 1) * kCategoryWidth;
        costs.CostPersons[size_t(k)] = record.mid(start, kPersonsWidth);
        costs.CostLireHour[size_t(k)] = record.mid(start + kPersonsWidth, kLireWidth);
    }
    return true;
}

bool SaveCostSettings()
{
    const TCostRecord& costs = Shared().Costs;
    QString record;
    for (int k = 1; k <= kCategories; ++k)
        record += RightField(costs.CostPersons[size_t(k)], kPersonsWidth) +
                  RightField(costs.CostLireHour[size_t(k)], kLireWidth);
    return WriteFileStart(FileName(), Ansi::Encode(record), false);
}
