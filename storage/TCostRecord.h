#pragma once
#include <QString>
#include <array>

// Labour costs per category 1..3: persons (2 characters) and lire per hour (6 characters).
struct TCostRecord {
    std::array<QString, 4> CostPersons;
    std::array<QString, 4> CostLireHour;
};
