#pragma once
// Firmware images for the tests: blocks of pseudo-random bytes at chosen addresses, written as
// S-record files by srec_cat (package srecord), and the window content they stand for.
#include "TempDir.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

struct SrecBlock {
    std::uint32_t address = 0;
    int size = 0;
    int addressBytes = 4;  // 2 gives S1 records, 4 gives S3
};

class SrecImage {
public:
    // Blocks are written in order; a later block overwrites an earlier one where they overlap.
    explicit SrecImage(std::vector<SrecBlock> blocks, unsigned seed = 1) : blocks_(std::move(blocks))
    {
        std::uint32_t x = seed * 2654435761u + 12345u;
        for (const SrecBlock& b : blocks_) {
            QByteArray data(b.size, 0);
            for (char& c : data) {
                x = x * 1103515245u + 12345u;
                c = char(x >> 16);
            }
            data_.push_back(data);
        }
    }

    // Writes the S-record file (CR LF line ends unless lineEnd says "cr" or "nl"); false when
    // srec_cat failed.
    bool Write(const TempDir& dir, const QString& name, const QString& lineEnd = QStringLiteral("crlf"),
               int lineLength = 0) const
    {
        QByteArray text;
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const QString bin = dir.File(QStringLiteral("block%1.bin").arg(i));
            if (!dir.Write(QFileInfo(bin).fileName(), data_[i]))
                return false;
            QStringList args{bin,
                             QStringLiteral("-binary"),
                             QStringLiteral("-offset"),
                             QStringLiteral("0x%1").arg(blocks_[i].address, 0, 16),
                             QStringLiteral("-o"),
                             QStringLiteral("-"),
                             QStringLiteral("-motorola"),
                             QStringLiteral("-address-length=%1").arg(blocks_[i].addressBytes),
                             QStringLiteral("-line-termination=") + lineEnd};
            if (lineLength > 0)
                args << QStringLiteral("-line-length=%1").arg(lineLength);
            QProcess p;
            p.start(QStringLiteral("srec_cat"), args);
            if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                return false;
            text += p.readAllStandardOutput();
        }
        return dir.Write(name, text);
    }

    // The bytes the image sets, by address.
    std::map<std::uint32_t, std::uint8_t> Bytes() const
    {
        std::map<std::uint32_t, std::uint8_t> out;
        for (size_t i = 0; i < blocks_.size(); ++i)
            for (int k = 0; k < blocks_[i].size; ++k)
                out[blocks_[i].address + std::uint32_t(k)] = std::uint8_t(data_[i][k]);
        return out;
    }

    // What the boot loader must hold after programming the window from base on: every set byte at
    // or above base (S1 addresses count as offsets from base), the rest of each 32-byte line 0xFF.
    std::map<std::uint32_t, std::uint8_t> Programmed(std::uint32_t base) const
    {
        std::map<std::uint32_t, std::uint8_t> window;
        std::uint32_t highest = 0;
        for (size_t i = 0; i < blocks_.size(); ++i) {
            for (int k = 0; k < blocks_[i].size; ++k) {
                const std::uint32_t a = blocks_[i].address + std::uint32_t(k);
                highest = std::max(highest, a);
                if (blocks_[i].addressBytes == 2)
                    window[base + a] = std::uint8_t(data_[i][k]);
                else if (a >= base)
                    window[a] = std::uint8_t(data_[i][k]);
            }
        }
        std::map<std::uint32_t, std::uint8_t> out;
        if (highest < base)
            return out;
        const std::uint32_t length = highest - base + 1;
        const std::uint32_t lines = (length + 31) / 32;
        for (std::uint32_t a = base; a < base + lines * 32; ++a) {
            const auto it = window.find(a);
            out[a] = it == window.end() ? 0xFF : it->second;
        }
        return out;
    }

private:
    std::vector<SrecBlock> blocks_;
    std::vector<QByteArray> data_;
};
