#pragma once
// A column as the code declares it: for a table it creates (MySqlConnection::CreateTable) and for the
// persistent fields of a Dataset (the declared type decides the conversions of its fields).
#include <QList>
#include <QString>

enum class DbType {
    Text,      // VARCHAR(length), or TEXT when length is 0; Windows-1252 (latin1) when created here
    Integer,   // INT, or INT AUTO_INCREMENT
    Float,     // DOUBLE
    DateTime,  // DATETIME
    Date       // DATE
};

struct DbColumn {
    QString name;
    DbType type = DbType::Text;
    int length = 0;              // Text: characters; a longer text is cut to it when stored
    bool primaryKey = false;     // part of the row identity (Dataset updates and deletes by it)
    bool autoIncrement = false;  // the server numbers it when a row is appended without it; a key

    static DbColumn Text(const QString& name, int length) { return {name, DbType::Text, length, false, false}; }
    static DbColumn Integer(const QString& name) { return {name, DbType::Integer, 0, false, false}; }
    static DbColumn Float(const QString& name) { return {name, DbType::Float, 0, false, false}; }
    static DbColumn DateTime(const QString& name) { return {name, DbType::DateTime, 0, false, false}; }
    static DbColumn Date(const QString& name) { return {name, DbType::Date, 0, false, false}; }
    static DbColumn AutoIncrement(const QString& name) { return {name, DbType::Integer, 0, true, true}; }
    DbColumn Key() const
    {
        DbColumn c = *this;
        c.primaryKey = true;
        return c;
    }
};
