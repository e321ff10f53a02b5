#pragma once
// The first value of the first row a query gives, as text; "<none>" without a row.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <gtest/gtest.h>

inline QString FirstValue(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

// A column of lot n of bolle, and the number of lots.
inline QString LotValue(const QSqlDatabase& db, int lot, const QString& column)
{
    return FirstValue(db, QStringLiteral("SELECT %1 FROM bolle WHERE num_bolla = %2").arg(column).arg(lot));
}
inline int LotRows(const QSqlDatabase& db)
{
    return FirstValue(db, QStringLiteral("SELECT COUNT(*) FROM bolle")).toInt();
}
