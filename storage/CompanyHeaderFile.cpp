#include "CompanyHeaderFile.h"

#include "Ansi.h"
#include "FixedField.h"
#include "SafeFile.h"
#include "SharedState.h"

#include <QFileInfo>

namespace {

constexpr int kLines = 4;
constexpr int kWidth = 24;
constexpr int kSize = kLines * kWidth;

QString FileName()
{
    return DataFile(QStringLiteral("qz8_l6.az"));
}

}  // namespace

bool LoadCompanyHeader()
{
    auto& lines = Shared().Company.CompanyLines;
    const QString path = FileName();
    if (!QFileInfo::exists(path)) {
        lines[1] = QStringLiteral("  Ditta                 ");
        lines[2] = QStringLiteral("  Indirizzo             ");
        lines[3] = QStringLiteral(" cap   citta            ");
        lines[4] = QStringLiteral(" telefono               ");
        return SaveCompanyHeader();
    }
    QByteArray data;
    if (!ReadFileBytes(path, data))
        return false;
    const QString header = FixedRecord(data, kSize);
    for (int i = 1; i <= kLines; ++i)
        lines[size_t(i)] = header.mid((i - 1) * kWidth, kWidth);
    return true;
}

bool SaveCompanyHeader()
{
    QString header;
    for (int i = 1; i <= kLines; ++i)
        header += LeftField(Shared().Company.CompanyLines[size_t(i)], kWidth);
    return WriteFileStart(FileName(), Ansi::Encode(header), true);
}
