#include "platform/Ansi.h"

#include <gtest/gtest.h>

TEST(Ansi, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(Ansi::Encode(Ansi::Decode(all)), all);
}

TEST(Ansi, MapsTheWindowsCharacters)
{
    struct Case {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("è stato"), QByteArray("\xE8 stato")},
        {QStringLiteral("€ 10"), QByteArray("\x80 10")},
        {QStringLiteral("“così”"), QByteArray("\x93\x63os\xEC\x94")},
        {QStringLiteral("Œ…ÿ"), QByteArray("\x8C\x85\xFF")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ansi::Encode(c.text), c.bytes);
        EXPECT_EQ(Ansi::Decode(c.bytes), c.text);
        // Appended after a text, from a view into a longer record.
        QString line = QStringLiteral("   7 ");
        const QByteArray record = "xx" + c.bytes + "yy";
        Ansi::AppendDecoded(QByteArrayView(record).sliced(2, c.bytes.size()), line);
        EXPECT_EQ(line, QStringLiteral("   7 ") + c.text);
    }
    // A character outside the code page cannot travel: it becomes '?', one byte for one character.
    EXPECT_EQ(Ansi::Encode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}
