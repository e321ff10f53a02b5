#pragma once
// Windows-1252 at the boundary: files, the INI, the serial line and the database carry these bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Ansi {
// Characters without a Windows-1252 byte become '?'.
QByteArray Encode(const QString& text);
QString Decode(const QByteArray& bytes);
// The decoded bytes added to the end of out.
void AppendDecoded(QByteArrayView bytes, QString& out);
}  // namespace Ansi
