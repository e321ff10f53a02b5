#include "SecretBox.h"

#include <QByteArray>
#include <QFile>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

namespace {

const QString kMarker = QStringLiteral("{sb1}");

bool Ready()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> ReadKey(const QString& keyFile)
{
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != qsizetype(crypto_secretbox_KEYBYTES))
        return std::nullopt;
    return key;
}

std::optional<QByteArray> CreateKey(const QString& keyFile)
{
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    const QByteArray path = QFile::encodeName(keyFile);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    const bool ok = ::write(fd, key.constData(), size_t(key.size())) == key.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.constData());
        return std::nullopt;
    }
    return key;
}

}  // namespace

namespace SecretBox {

bool IsSealed(const QString& text)
{
    return text.startsWith(kMarker);
}

std::optional<QString> Seal(const QString& clear, const QString& keyFile)
{
    if (!Ready())
        return std::nullopt;
    auto key = ReadKey(keyFile);
    if (!key && !QFile::exists(keyFile))
        key = CreateKey(keyFile);
    if (!key)
        return std::nullopt;
    const QByteArray message = clear.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    return kMarker + QString::fromLatin1(box.toBase64());
}

std::optional<QString> Open(const QString& sealed, const QString& keyFile)
{
    if (!IsSealed(sealed) || !Ready())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(kMarker.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || decoded.decoded.size() < overhead)
        return std::nullopt;
    auto key = ReadKey(keyFile);
    if (!key)
        return std::nullopt;
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    QByteArray message(box.size() - overhead, '\0');
    const int rc = crypto_secretbox_open_easy(
        reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
        static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES), nonce,
        reinterpret_cast<const unsigned char*>(key->constData()));
    sodium_memzero(key->data(), size_t(key->size()));
    if (rc != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

}  // namespace SecretBox
