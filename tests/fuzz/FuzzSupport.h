#pragma once
// What the fuzz targets share: a scratch folder per process, files written into it, the message
// boxes silenced, and a cursor that takes small values off the front of an input.
#include "platform/Messages.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

class SilentMessages final : public IMessages {
public:
    void Beep() override {}
    void Error(const QString&) override {}
    void Warning(const QString&) override {}
    void Information(const QString&) override {}
    bool YesNo(const QString&) override { return false; }
    bool OkCancel(const QString&) override { return false; }
    void Notify(MessageKind, const QString&) override {}
};

// Sets the silent messages once; call from every target's entry point.
inline void Silence()
{
    static SilentMessages silent;
    static bool set = false;
    if (!set) {
        SetDefaultMessages(&silent);
        set = true;
    }
}

// The process's scratch folder under TMPDIR, removed at exit.
inline const QString& Scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orvane-fuzz-XXXXXX"));
    static const QString path = dir.isValid() ? dir.path() : QString();
    if (path.isEmpty())
        std::abort();
    return path;
}

// A fresh empty subfolder of the scratch folder.
inline QString FreshFolder(const QString& name)
{
    QDir d(Scratch() + QLatin1Char('/') + name);
    if (d.exists() && !d.removeRecursively())
        std::abort();
    if (!QDir().mkpath(d.path()))
        std::abort();
    return d.path();
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Takes bytes off the front of an input; past its end every value is 0.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint32_t Word()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | Byte();
        return v;
    }
    // Up to n bytes (fewer at the end).
    QByteArray Take(size_t n)
    {
        n = std::min(n, size_ - pos_);
        QByteArray b(reinterpret_cast<const char*>(data_ + pos_), qsizetype(n));
        pos_ += n;
        return b;
    }
    QByteArray Rest() { return Take(size_ - pos_); }
    bool AtEnd() const { return pos_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
