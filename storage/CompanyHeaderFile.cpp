/*
 * Keeps the four company header lines in one fixed-width record, with line i at offset (i - 1) *
 * 24. Loading without a file sets default lines and saves them at once, so the result is then that
 * of the save. CompanyLines is used from index 1 to 4.
 */
#include "storage/CompanyHeaderFile.h"

#include "platform/Ansi.h"
#include "storage/FixedField.h"
#include "storage/Folders.h"
#include "storage/SafeFile.h"

#include <QFileInfo>

namespace {

constexpr int kLines = 4;
constexpr int kWidth = 24;
constexpr int kSize = kLines * kWidth;

QString FileName(const QString& dataDir)
{
    return FileInFolder(dataDir, QStringLiteral("qz8_l6.az"));
}

}  // namespace

bool LoadCompanyHeader(const QString& dataDir, TCompanyHeader& company, QString* error)
{
    auto& lines = company.CompanyLines;
    const QString path = FileName(dataDir);
    if (!QFileInfo::exists(path)) {
        lines[1] = QStringLiteral("  Ditta                 ");
        lines[2] = QStringLiteral("  Indirizzo             ");
        lines[3] = QStringLiteral(" cap   citta            ");
        lines[4] = QStringLiteral(" telefono               ");
        return SaveCompanyHeader(dataDir, company, error);
    }
    QByteArray data;
    if (!ReadFileBytes(path, data, error))
        return false;
    const QString header = FixedRecord(data, kSize);
    for (int i = 1; i <= kLines; ++i)
        lines[size_t(i)] = header.mid((i - 1) * kWidth, kWidth);
    return true;
}

bool SaveCompanyHeader(const QString& dataDir, const TCompanyHeader& company, QString* error)
{
    QString header;
    for (int i = 1; i <= kLines; ++i)
        header += LeftField(company.CompanyLines[size_t(i)], kWidth);
    return WriteFileStart(FileName(dataDir), Ansi::Encode(header), true, error);
}
