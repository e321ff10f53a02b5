// c31.cst: the labour costs. What is read saves back over the same 24 bytes unchanged.
#include "FuzzSupport.h"
#include "storage/CostFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QString dir = fuzz::FreshFolder(QStringLiteral("cst"));
    const QString file = dir + QStringLiteral("/c31.cst");
    const QByteArray bytes = fuzz::Bytes(data, size);
    fuzz::WriteFile(file, bytes);

    QString error;
    const std::optional<TCostRecord> costs = LoadCostSettings(dir, &error);
    if (!costs)
        std::abort();
    if (!SaveCostSettings(dir, *costs, false, &error))
        std::abort();
    const QByteArray saved = fuzz::ReadFile(file);
    // The bytes past the record stay.
    if (saved.size() < 24 || saved.mid(24) != bytes.mid(24))
        std::abort();
    const std::optional<TCostRecord> again = LoadCostSettings(dir, &error);
    if (!again || again->CostPersons != costs->CostPersons || again->CostLireHour != costs->CostLireHour)
        std::abort();
    return 0;
}
