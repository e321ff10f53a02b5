#pragma once
// Table and column names of the database layer. They come only from the code; every name is checked
// against a plain identifier pattern before it reaches a statement, and is then quoted with backticks.
#include <QString>

class SqlName {
public:
    // A letter or '_', then letters, digits or '_', 64 characters at most.
    static bool IsValid(const QString& name);
    // `name`; only for names that IsValid accepts.
    static QString Quote(const QString& name);
};
