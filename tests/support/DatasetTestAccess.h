#pragma once
// The tests' way into a table cursor's read-only mode, position and field names.
#include "platform/Dataset.h"

#include <QStringList>

class DatasetTestAccess {
public:
    static void SetReadOnly(Dataset& table, bool on) { table.readOnly_ = on; }
    static bool Bof(const Dataset& table) { return table.Bof(); }
    static int RecNo(const Dataset& table) { return table.RecNo(); }
    static QStringList FieldNames(const Dataset& table) { return table.FieldNames(); }
};
