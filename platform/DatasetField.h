#pragma once
// A field of the current row of a Dataset, found with Dataset::FieldByName (a persistent field of
// the Windows table component). It reads the current row, or the pending row while the table is in
// edit or append state; it is assigned only in those states.
//
// Conversions follow the field's declared type, as the Windows fields did:
//  - a text assigned to a number or date field is converted; an empty text stores null; a text that is
//    not a number ("'x' non è un numero intero valido", "... floating point value") or not a date
//    ("... date and time") is refused: the setter returns false, the table's LastError() tells it and
//    the pending row can no longer be posted (Post returns false and drops it), so a row is never
//    stored half-filled. Numbers are read in the C form: leading blanks and a sign allowed, '.' as the
//    decimal point, nothing after the number.
//  - a text assigned to a text field keeps only characters that Windows-1252 has ('?' for the others)
//    when the column is latin1, and is cut to the field's size in characters.
//  - AsString of a float is its shortest text with up to 15 significant digits (12.5, 1200); of a
//    date-time "dd/mm/yyyy hh:nn:ss" (the date alone at midnight); of null "". AsInteger of a float
//    rounds; AsInteger/AsFloat of null give 0.
//  - a date-time is a wall-clock value: SetAsDateTime stores the date and time the QDateTime shows,
//    AsDateTime gives them back in local time, or with Qt::UTC for a time that the local zone skips
//    at a daylight-saving change; date() and time() are right in both cases.
// A read that fails (no such field, a closed table, a text that is not a number) returns 0 or empty
// and sets the table's LastError().
#include "platform/DbColumn.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

class Dataset;

class DatasetField {
public:
    DatasetField() = default;

    // False for the field of a failed FieldByName.
    bool IsValid() const { return dataset_ != nullptr; }
    DbType DataType() const;
    int Size() const;  // text fields: characters; 0 otherwise

    bool IsNull() const;
    QVariant Value() const;  // QString, qlonglong, double, QDateTime (Qt::UTC: wall clock) or QDate; invalid for null
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;

    bool SetAsString(const QString& text);
    bool SetAsInteger(qint64 value);
    bool SetAsFloat(double value);
    bool SetAsDateTime(const QDateTime& value);
    bool SetValue(const QVariant& value);
    bool Clear();  // null

    // The conversion of a value to a field type (the rules above); false with the error text when it
    // cannot be converted. Used by the fields and by Dataset::Locate.
    static bool Convert(DbType type, const QVariant& in, QVariant* out, QString* error);
    // A date-time as the server writes it in text, "yyyy-mm-dd hh:mm:ss", read without the general
    // parser (the same value it gives, at a fraction of the cost); false for any other text or a date
    // or time that does not exist, which the general conversion then handles.
    static bool ServerDateTime(QStringView text, QDate* date, QTime* time);

private:
    friend class Dataset;
    DatasetField(Dataset* dataset, int index) : dataset_(dataset), index_(index) {}
    QVariant ReadAs(DbType type) const;

    Dataset* dataset_ = nullptr;
    int index_ = -1;
};
