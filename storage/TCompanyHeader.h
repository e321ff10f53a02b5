#pragma once
#include <QString>
#include <array>

// The four report header lines, 24 characters each in the file.
struct TCompanyHeader {
    std::array<QString, 5> CompanyLines;  // [1..4]
};
