#pragma once
// Loads a text file of Motorola S-records into an image of 1 MiB whose first byte stands for the
// base address the caller sets. S0 fills the header, S1 writes at its 16-bit address as an image
// offset, S3 at its address minus the base (bytes below the base are left out); every other line is
// skipped. Lines end with CR, CR LF or LF.
//
// A file is taken whole or not at all: every record line must have upper-case hexadecimal digits,
// a count that matches its length and a good checksum, and no S3 byte may lie beyond the window.
// The first record that fails stops the load with false; what came before stays readable.
// Image bytes that no record sets are 0xFF.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TMotorola {
public:
    static constexpr qint32 kImageSize = 0x100000;

    enum class LoadError { None, Missing, Unreadable, Checksum, NotHex, Length, OutsideWindow };

    TMotorola();

    bool LoadFile(const QString& fileName);
    qint32 MaxAddress() const { return highestAddress_; }
    // 0xFF for an address outside the window.
    quint8 ReadByte(qint32 address) const;
    // '0'..'9' give 0..9, 'A'..'F' give 10..15, anything else 0.
    static quint8 HexDigit(char c);

    qint32 BaseAddress = 0;

    const QString& Header() const { return header_; }
    const QByteArray& Image() const { return image_; }
    // Why the last load failed, and the 1-based line of the file where it did (0 for the whole file).
    LoadError Error() const { return error_; }
    int ErrorLine() const { return errorLine_; }

private:
    bool LoadRecord(const QByteArray& line);

    QByteArray image_;
    QString header_;
    qint32 highestAddress_ = 0;
    LoadError error_ = LoadError::None;
    int errorLine_ = 0;
};
