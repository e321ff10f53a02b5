#include "platform/Ansi.h"

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five bytes that Windows-1252 leaves undefined,
// which decode to the C1 control of the same value so that they survive a round trip.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

namespace Ansi {

QByteArray Encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if ((kHigh[i] != 0 && kHigh[i] == c) || (kHigh[i] == 0 && c == 0x80 + i)) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out.append(byte);
    }
    return out;
}

QString Decode(const QByteArray& bytes)
{
    QString out;
    AppendDecoded(bytes, out);
    return out;
}

void AppendDecoded(QByteArrayView bytes, QString& out)
{
    const qsizetype from = out.size();
    out.resize(from + bytes.size());
    QChar* c = out.data() + from;
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t high = kHigh[b - 0x80];
            *c++ = QChar(high != 0 ? high : char16_t(b));
        } else {
            *c++ = QChar(char16_t(b));
        }
    }
}

}  // namespace Ansi
