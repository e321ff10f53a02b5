#pragma once
// The packaging rule of a grade: "Peso", "Numero" or "Alternato" in memory, its first letter in the stores.
#include <QString>

// The rule named by the first letter of a stored value ('A', 'N', 'P'); empty for any other value.
QString PackTypeName(const QString& stored);
// The letter stored for a rule: "A" also for an empty rule; empty for a rule of another first letter.
QString PackTypeLetter(const QString& type);
