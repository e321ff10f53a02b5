// qz8_l6.az: the report header lines. What is read saves back and reads again the same.
#include "FuzzSupport.h"
#include "storage/CompanyHeaderFile.h"

// Writes the input as the header file, loads it, saves it over itself and loads it again. Every
// step must succeed whatever the input, even an empty one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Silence();
    const QString dir = fuzz::FreshFolder(QStringLiteral("az"));
    const QString file = dir + QStringLiteral("/qz8_l6.az");
    const QByteArray bytes = fuzz::Bytes(data, size);
    fuzz::WriteFile(file, bytes);

    TCompanyHeader company;
    QString error;
    if (!LoadCompanyHeader(dir, company, &error))
        std::abort();
    if (!SaveCompanyHeader(dir, company, &error))
        std::abort();
    const QByteArray saved = fuzz::ReadFile(file);
    // Only the first 96 bytes may change: an input of 100 bytes must keep its last 4, and one of
    // 40 must grow to exactly 96.
    if (saved.size() < 96 || saved.mid(96) != bytes.mid(96))
        std::abort();
    TCompanyHeader again;
    if (!LoadCompanyHeader(dir, again, &error) || again.CompanyLines != company.CompanyLines)
        std::abort();
    return 0;
}
