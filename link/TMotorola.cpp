/*
 * Parses S-record text into a flat byte image and answers look-ups by address. LoadFile blanks the
 * image, cuts the text into lines and hands each to LoadRecord, which checks a record completely
 * before storing its bytes and sets the error that LoadFile completes with a line number.
 * BaseAddress turns addresses into image offsets both while loading and in ReadByte, so it has to
 * be set before LoadFile and kept until reading is over.
 */
#include "link/TMotorola.h"

#include <QFile>

namespace {
// A firmware file is a few megabytes at most (the whole window as S3 records is under 3 MB).
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
constexpr int kHeaderMax = 255;

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
}  // namespace

TMotorola::TMotorola() = default;

quint8 TMotorola::HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return quint8(c - '0');
    if (c >= 'A' && c <= 'F')
        return quint8(c - 'A' + 10);
    return 0;
}

quint8 TMotorola::ReadByte(qint32 address) const
{
    // Subtracting in 64 bits keeps a distant address from wrapping. Before the first load image_
    // is empty, so every offset gives 0xFF.
    const qint64 offset = qint64(address) - BaseAddress;
    if (offset < 0 || offset >= image_.size())
        return 0xFF;
    return quint8(image_.at(offset));
}

bool TMotorola::LoadFile(const QString& fileName)
{
    // Done before the file is looked for, so a load that fails early leaves a blank image, not the
    // previous contents.
    image_ = QByteArray(kImageSize, char(0xFF));
    highestAddress_ = 0;
    error_ = LoadError::None;
    errorLine_ = 0;
    QFile file(fileName);
    if (!file.exists()) {
        error_ = LoadError::Missing;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) {
        error_ = LoadError::Unreadable;
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();
    int lineNumber = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        // Empty lines count too, and CR LF is consumed as one ending.
        ++lineNumber;
        const QByteArray line = text.mid(at, end - at);
        if (end < text.size() && text[end] == '\r')
            ++end;
        if (end < text.size() && text[end] == '\n')
            ++end;
        at = end;
        if (!LoadRecord(line)) {
            errorLine_ = lineNumber;
            return false;
        }
    }
    return true;
}

bool TMotorola::LoadRecord(const QByteArray& text)
{
    // Blanks after the checksum (editors and transfer tools leave them) are not part of the record.
    qsizetype length = text.size();
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        --length;
    const QByteArray line = text.left(length);
    if (line.size() < 2 || line[0] != 'S' || (line[1] != '0' && line[1] != '1' && line[1] != '3'))
        return true;
    const char type = line[1];
    for (qsizetype i = 2; i < line.size(); ++i) {
        if (!IsHex(line[i])) {
            error_ = LoadError::NotHex;
            return false;
        }
    }
    const int addressBytes = type == '3' ? 4 : 2;
    if (line.size() < 4 || line.size() % 2 != 0) {
        error_ = LoadError::Length;
        return false;
    }
    auto byteAt = [&](qsizetype pos) { return quint8(HexDigit(line[pos]) * 16 + HexDigit(line[pos + 1])); };
    const int count = byteAt(2);
    // The count covers address, data and checksum: S10510001234A4 has count 05 (2 + 2 + 1), so its
    // length must be 4 + 2 * 5 = 14.
    if (count < addressBytes + 1 || line.size() != 4 + 2 * qsizetype(count)) {
        error_ = LoadError::Length;
        return false;
    }
    unsigned sum = 0;
    for (int i = 0; i <= count; ++i)
        sum += byteAt(2 + 2 * i);
    // In that example 05 + 10 + 00 + 12 + 34 + A4 gives FF.
    if ((sum & 0xFF) != 0xFF) {
        error_ = LoadError::Checksum;
        return false;
    }
    qint64 address = 0;
    for (int i = 0; i < addressBytes; ++i)
        address = address * 256 + byteAt(4 + 2 * i);
    const int dataCount = count - addressBytes - 1;
    const qsizetype dataAt = 4 + 2 * addressBytes;
    // Tests the record's last byte before anything is written, so a refused record leaves no
    // partial data.
    if (type == '3' && dataCount > 0 && address + dataCount - 1 >= qint64(BaseAddress) + kImageSize) {
        error_ = LoadError::OutsideWindow;
        return false;
    }
    if (type == '0')
        header_.clear();
    for (int j = 0; j < dataCount; ++j) {
        const quint8 value = byteAt(dataAt + 2 * j);
        const qint64 byteAddress = address + j;
        if (type == '0') {
            if (header_.size() < kHeaderMax)
                header_.append(QChar(value));
        } else if (type == '1') {
            // Needs no bounds test: a 16-bit address plus at most 252 data bytes stays far below 1
            // MiB.
            image_[qsizetype(byteAddress)] = char(value);
        } else if (byteAddress >= BaseAddress) {
            image_[qsizetype(byteAddress - BaseAddress)] = char(value);
        }
        // Tracks the record's own address, not the image offset; S3 bytes below the base count as
        // well.
        if (byteAddress > highestAddress_)
            highestAddress_ = qint32(byteAddress);
    }
    return true;
}
