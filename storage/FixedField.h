#pragma once
// Fields of the fixed-width records: every field keeps its width, so no field shifts the next.
#include <QByteArray>
#include <QString>

// Right-justified with blanks in width characters. A longer text loses its leading blanks
// first and is then cut to its first width characters.
QString RightField(const QString& text, int width);
// Left-justified with blanks in width characters; a longer text is cut to its first width characters.
QString LeftField(const QString& text, int width);
// The first size characters of a record's bytes, blanks for those a shorter record lacks.
QString FixedRecord(const QByteArray& bytes, int size);
