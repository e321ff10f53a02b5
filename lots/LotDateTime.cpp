/*
 * Turns a lot's date and time texts into one local QDateTime. Read parses the two texts
 * separately, both through ThreeNumbers, and a text that does not split into three numbers gives a
 * null QDate or QTime, so one validity check covers a bad layout and an impossible day or hour
 * alike.
 */
#include "lots/LotDateTime.h"

#include "platform/NumberText.h"

#include <QStringList>

namespace LotDateTime {

namespace {

QDate Day(QString text)
{
    text.replace(QLatin1Char('-'), QLatin1Char('/'));
    // Eight characters mean a two-digit year: 05/03/07 becomes 05/03/2007, while the ten
    // characters of 05/03/2007 pass unchanged.
    if (text.size() == 8)
        text.insert(6, QStringLiteral("20"));
    const auto dmy = ThreeNumbers(text, QLatin1Char('/'));
    return dmy ? QDate((*dmy)[2], (*dmy)[1], (*dmy)[0]) : QDate();
}

}  // namespace

std::optional<std::array<int, 3>> ThreeNumbers(const QString& text, QChar separator)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        const auto n = WholeNumber(parts[i]);
        if (!n)
            return std::nullopt;
        numbers[size_t(i)] = *n;
    }
    return numbers;
}

QTime TimeOfDay(QString text)
{
    if (text.startsWith(QLatin1Char(' ')))
        text[0] = QLatin1Char('0');
    // Five characters or fewer leave no room for seconds, so 14:07 becomes 14:07:00 and splits
    // into three parts.
    if (text.size() <= 5)
        text += QStringLiteral(":00");
    const auto hms = ThreeNumbers(text, QLatin1Char(':'));
    return hms ? QTime((*hms)[0], (*hms)[1], (*hms)[2]) : QTime();
}

std::optional<QDateTime> Read(const QString& date, const QString& time, QString* error)
{
    const QDate day = Day(date);
    const QTime clock = TimeOfDay(time);
    if (!day.isValid() || !clock.isValid()) {
        *error = QStringLiteral("'%1 %2' non è una data e ora valida").arg(date, time);
        return std::nullopt;
    }
    return QDateTime(day, clock);
}

}  // namespace LotDateTime
