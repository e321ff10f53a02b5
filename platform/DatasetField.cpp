#include "platform/DatasetField.h"

#include "platform/Dataset.h"

#include <QRegularExpression>
#include <cmath>

namespace {
QString TypeName(DbType type)
{
    switch (type) {
    case DbType::Text: return QStringLiteral("testo");
    case DbType::Integer: return QStringLiteral("numero intero");
    case DbType::Float: return QStringLiteral("numero");
    case DbType::DateTime: return QStringLiteral("data e ora");
    case DbType::Date: return QStringLiteral("data");
    }
    return {};
}

bool ParseInteger(const QString& text, qint64* out)
{
    // The pattern is stricter than toLongLong, which would also accept blanks after the number: "
    // -12" passes and "12 " does not. Digits beyond the 64-bit range pass the pattern and are then
    // refused through ok.
    static const QRegularExpression re(QStringLiteral("^ *[+-]?[0-9]+$"));
    if (!re.match(text).hasMatch())
        return false;
    bool ok = false;
    *out = text.trimmed().toLongLong(&ok);
    return ok;
}

bool ParseFloat(const QString& text, double* out)
{
    // Digits may stand on one side of the point only, so "5.", ".5" and "1e3" pass, while ".",
    // "inf" and "nan" do not.
    static const QRegularExpression re(QStringLiteral("^ *[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!re.match(text).hasMatch())
        return false;
    bool ok = false;
    *out = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*out);
}

// Date and time read as wall-clock values (held with Qt::UTC, so that a time that the local zone
// skips at a daylight-saving change stays valid).
QDateTime ParseDateTime(const QString& text)
{
    QString t = text.trimmed();
    // The ISO separator becomes a blank, so "2024-3-5T14:30" splits into "2024-3-5" and "14:30"
    // below.
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    const int blank = t.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    QDate date;
    // With slashes the day comes first: "3/4/2024" is 3 April. The four-digit year keeps the two
    // formats from matching the same text.
    for (const char* f : {"d/M/yyyy", "yyyy-M-d"}) {
        date = QDate::fromString(datePart, QString::fromLatin1(f));
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    // A date without a time means midnight, but a time that is present and matches no format
    // refuses the whole text.
    if (!timePart.isEmpty()) {
        time = QTime();
        for (const char* f : {"H:m:s", "H:m", "H:m:s.z"}) {
            time = QTime::fromString(timePart, QString::fromLatin1(f));
            if (time.isValid())
                break;
        }
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time, Qt::UTC);
}

QString FloatText(double v)
{
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 gives "0.3" and not
    // "0.30000000000000004".
    return QString::number(v, 'g', 15);
}

QString DateTimeText(const QDateTime& dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("dd/MM/yyyy"));
    return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}
}  // namespace

bool DatasetField::ServerDateTime(QStringView s, QDate* date, QTime* time)
{
    // The size is tested first, so the fixed positions read here and in number() lie inside the
    // text.
    if (s.size() != 19 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':')
        return false;
    bool digits = true;
    // Every call clears the shared digits flag when it meets a character that is no digit. The
    // number returned is then meaningless, and the final test refuses it.
    auto number = [s, &digits](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = s[i].unicode();
            digits = digits && c >= u'0' && c <= u'9';
            n = n * 10 + (c - u'0');
        }
        // For "2024-03-05 14:30:00", number(0, 4) gives 2024 and number(5, 2) gives 3. Both
        // outputs are written before the final test, so callers may use them only after true.
        return n;
    };
    *date = QDate(number(0, 4), number(5, 2), number(8, 2));
    *time = QTime(number(11, 2), number(14, 2), number(17, 2));
    return digits && date->isValid() && time->isValid();
}

bool DatasetField::Convert(DbType type, const QVariant& in, QVariant* out, QString* error)
{
    if (!in.isValid() || in.isNull()) {
        *out = QVariant();
        return true;
    }
    const int from = in.typeId();
    const bool isText = from == QMetaType::QString || from == QMetaType::QByteArray || from == QMetaType::QChar;
    const bool isInt = from == QMetaType::Int || from == QMetaType::UInt || from == QMetaType::LongLong ||
                       from == QMetaType::ULongLong || from == QMetaType::Long || from == QMetaType::ULong ||
                       from == QMetaType::Short || from == QMetaType::UShort || from == QMetaType::Bool;
    const bool isFloat = from == QMetaType::Double || from == QMetaType::Float;
    const bool isDateTime = from == QMetaType::QDateTime;
    const bool isDate = from == QMetaType::QDate;
    const QString text = isText ? in.toString() : QString();
    auto refuse = [&](const QString& message) {
        *error = message;
        return false;
    };
    switch (type) {
    case DbType::Text:
        if (isText)
            *out = text;
        else if (isInt)
            *out = QString::number(in.toLongLong());
        else if (isFloat)
            *out = FloatText(in.toDouble());
        else if (isDateTime)
            *out = DateTimeText(in.toDateTime());
        else if (isDate)
            *out = in.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            *out = in.toString();
        return true;
    case DbType::Integer:
        if (isText) {
            if (text.isEmpty()) {
                *out = QVariant();
                return true;
            }
            qint64 v = 0;
            if (!ParseInteger(text, &v))
                return refuse(QStringLiteral("'%1' non è un numero intero valido").arg(text));
            *out = QVariant::fromValue<qlonglong>(v);
            return true;
        }
        if (isInt) {
            *out = QVariant::fromValue<qlonglong>(in.toLongLong());
            return true;
        }
        if (isFloat) {
            const double d = in.toDouble();
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                return refuse(QStringLiteral("'%1' non è un numero intero valido").arg(FloatText(d)));
            *out = QVariant::fromValue<qlonglong>(std::llround(d));
            return true;
        }
        return refuse(QStringLiteral("Un valore di tipo %1 non si può leggere come numero intero")
                          .arg(TypeName(isDate ? DbType::Date : DbType::DateTime)));
    case DbType::Float:
        if (isText) {
            if (text.isEmpty()) {
                *out = QVariant();
                return true;
            }
            double v = 0;
            if (!ParseFloat(text, &v))
                return refuse(QStringLiteral("'%1' non è un numero valido").arg(text));
            *out = v;
            return true;
        }
        if (isInt || isFloat) {
            *out = in.toDouble();
            return true;
        }
        return refuse(QStringLiteral("Un valore di tipo %1 non si può leggere come numero")
                          .arg(TypeName(isDate ? DbType::Date : DbType::DateTime)));
    case DbType::DateTime:
    case DbType::Date: {
        QDateTime dt;
        if (isDateTime) {
            const QDateTime given = in.toDateTime();
            if (given.isValid())
                dt = QDateTime(given.date(), given.time(), Qt::UTC);
        } else if (isDate) {
            dt = QDateTime(in.toDate(), QTime(0, 0), Qt::UTC);
        } else if (isText) {
            if (text.trimmed().isEmpty()) {
                *out = QVariant();
                return true;
            }
            dt = ParseDateTime(text);
            if (!dt.isValid())
                return refuse(type == DbType::Date ? QStringLiteral("'%1' non è una data valida").arg(text)
                                                   : QStringLiteral("'%1' non è una data e ora valida").arg(text));
        } else {
            return refuse(QStringLiteral("Un numero non si può leggere come %1").arg(TypeName(type)));
        }
        if (!dt.isValid()) {
            *out = QVariant();
            return true;
        }
        if (type == DbType::Date)
            *out = dt.date();
        else
            *out = dt;
        return true;
    }
    }
    return refuse(QStringLiteral("Tipo di campo sconosciuto"));
}

DbType DatasetField::DataType() const
{
    return dataset_ ? dataset_->ColumnType(index_) : DbType::Text;
}

int DatasetField::Size() const
{
    return dataset_ ? dataset_->ColumnSize(index_) : 0;
}

QVariant DatasetField::Value() const
{
    if (!dataset_)
        return {};
    return dataset_->ReadValue(index_);
}

bool DatasetField::IsNull() const
{
    // A field without a dataset gives an invalid value, so it counts as null.
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QVariant DatasetField::ReadAs(DbType type) const
{
    if (!dataset_)
        return {};
    const QVariant v = dataset_->ReadValue(index_);
    QVariant out;
    QString error;
    if (!Convert(type, v, &out, &error)) {
        // The getters have no error result of their own, so the message is left with the dataset.
        // The invalid QVariant returned then unwraps to 0, an empty text or an invalid date-time.
        dataset_->SetFieldError(error);
        return {};
    }
    return out;
}

QString DatasetField::AsString() const
{
    return ReadAs(DbType::Text).toString();
}

int DatasetField::AsInteger() const
{
    return static_cast<int>(ReadAs(DbType::Integer).toLongLong());
}

qint64 DatasetField::AsLargeInt() const
{
    // The same conversion as AsInteger, without the narrowing to int.
    return ReadAs(DbType::Integer).toLongLong();
}

double DatasetField::AsFloat() const
{
    return ReadAs(DbType::Float).toDouble();
}

QDateTime DatasetField::AsDateTime() const
{
    const QDateTime wall = ReadAs(DbType::DateTime).toDateTime();
    if (!wall.isValid())
        return {};
    // The date and time are taken over unshifted: a stored 14:30 comes back as 14:30 local time.
    const QDateTime local(wall.date(), wall.time());
    return local.isValid() ? local : wall;
}

bool DatasetField::SetValue(const QVariant& value)
{
    // Every setter passes through here; a field without a dataset returns false.
    return dataset_ && dataset_->AssignValue(index_, value);
}

bool DatasetField::SetAsString(const QString& text)
{
    // The text is handed on unconverted.
    return SetValue(QVariant(text));
}

bool DatasetField::SetAsInteger(qint64 value)
{
    return SetValue(QVariant::fromValue<qlonglong>(value));
}

bool DatasetField::SetAsFloat(double value)
{
    return SetValue(QVariant(value));
}

bool DatasetField::SetAsDateTime(const QDateTime& value)
{
    // An invalid date-time is passed on as null.
    return SetValue(value.isValid() ? QVariant(value) : QVariant());
}

bool DatasetField::Clear()
{
    return SetValue(QVariant());
}
