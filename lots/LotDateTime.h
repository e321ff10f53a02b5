#pragma once
// The date and time texts of a lot read back: "dd-mm-yy" and "hh:nn" as the lot form stores them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <optional>

namespace LotDateTime {

// Three whole numbers separated by the separator ("05/03/07", "14:07:00").
std::optional<std::array<int, 3>> ThreeNumbers(const QString& text, QChar separator);

// "hh:nn" (a leading blank for a 0) with ":00" added, or "hh:nn:ss".
QTime TimeOfDay(QString text);

// The lot's date, "dd-mm-yy" or "dd/mm/yy" in the years from 2000 or "dd/mm/yyyy" as it stands,
// and its time (TimeOfDay); none with "'date time' non è una data e ora valida" in *error.
std::optional<QDateTime> Read(const QString& date, const QString& time, QString* error);

}  // namespace LotDateTime
