/*
 * Seals short texts with libsodium's secretbox under a key kept in a file, and opens them again.
 * Seal() reads the key, creating the file when it is missing, and returns a marker followed by the
 * base64 of nonce, authentication tag and ciphertext. Open() takes that apart in the same order
 * and never creates a key. Both read the key afresh on each call, wipe the key buffer after use,
 * and report failure as an empty optional with an Italian reason in the caller's problem string.
 */
#include "platform/SecretBox.h"

#include "platform/RenameNoReplace.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Open() cuts off exactly this prefix; changing it makes texts already stored unreadable.
const QString kMarker = QStringLiteral("{sb1}");

bool Ready()
{
    // sodium_init() gives 0 on the first success and 1 when already initialised; only a negative
    // result is a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

enum class KeyState { Usable, Missing, Link, NotRegular, Owner, Access, Damaged, Unreadable };

// bytes is filled only when state is Usable. The initial Unreadable stands for any failure that no
// more precise state covers.
struct Key {
    KeyState state = KeyState::Unreadable;
    QByteArray bytes;
};

// The key, read only from a file that passes every check; the checks run on the open descriptor.
Key ReadKey(const QString& keyFile)
{
    Key key;
    const QByteArray path = QFile::encodeName(keyFile);
    // O_NOFOLLOW makes a symbolic link fail here, and O_NONBLOCK keeps a FIFO at this path from
    // blocking the open until a writer comes.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        // errno is tested before lstat(), which may overwrite it.
        if (errno == ENOENT)
            key.state = KeyState::Missing;
        else if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            key.state = KeyState::Link;
        return key;
    }
    // Asking the descriptor rather than the path ties the checks to the very file that is read,
    // even if the name is replaced meanwhile. The order decides which problem is reported when
    // several apply. For access, mode 0640 leaves 040 under the mask and is refused, while 0600
    // and 0400 leave 0.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        key.state = KeyState::Unreadable;
    else if (!S_ISREG(st.st_mode))
        key.state = KeyState::NotRegular;
    else if (st.st_uid != ::geteuid())
        key.state = KeyState::Owner;
    else if ((st.st_mode & 077) != 0)
        key.state = KeyState::Access;
    else if (st.st_size != off_t(crypto_secretbox_KEYBYTES))
        key.state = KeyState::Damaged;
    else {
        key.bytes.resize(crypto_secretbox_KEYBYTES);
        const ssize_t n = ::read(fd, key.bytes.data(), size_t(key.bytes.size()));
        if (n == key.bytes.size()) {
            key.state = KeyState::Usable;
        } else {
            // The file shrank after fstat() or the read failed; a partial key is never handed on.
            key.state = KeyState::Damaged;
            key.bytes.clear();
        }
    }
    ::close(fd);
    return key;
}

// A new key written to an exclusive temporary file beside the key file, then renamed into place;
// when another writer was first, its key is used.
Key CreateKey(const QString& keyFile)
{
    // The state stays Unreadable on every failure but a lost race, and Seal() reads that as a key
    // that could not be created.
    Key key;
    QByteArray bytes(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(bytes.data()));
    const QByteArray path = QFile::encodeName(keyFile);
    // A random suffix gives each writer its own temporary file; O_EXCL refuses a name already
    // there.
    QByteArray suffix(8, '\0');
    randombytes_buf(suffix.data(), size_t(suffix.size()));
    const QByteArray temp = path + ".tmp-" + suffix.toHex();
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return key;
    // fchmod() sets the mode whatever the umask took away. A short write counts as failure, and
    // fsync() comes before the rename so that the final name does not appear ahead of its
    // contents.
    bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
              ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && RenameNoReplace(temp, path)) {
        key.state = KeyState::Usable;
        key.bytes = bytes;
    } else {
        // errno is saved before unlink() can change it. EEXIST means that another writer's key is
        // in place, and texts may already be sealed with it, so it must not be replaced.
        const bool taken = ok && errno == EEXIST;
        ::unlink(temp.constData());
        if (taken)
            key = ReadKey(keyFile);
    }
    // data() detaches a shared buffer before the zeroing, so the key returned in key.bytes keeps
    // its value.
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    return key;
}

void Wipe(Key& key)
{
    if (!key.bytes.isEmpty())
        sodium_memzero(key.bytes.data(), size_t(key.bytes.size()));
}

QString ProblemText(KeyState state, const QString& keyFile)
{
    const QString name = QFileInfo(keyFile).absoluteFilePath();
    switch (state) {
    case KeyState::Usable: return QString();
    case KeyState::Missing: return QStringLiteral("il file chiave %1 non esiste").arg(name);
    case KeyState::Link: return QStringLiteral("il file chiave %1 è un collegamento, non un file").arg(name);
    case KeyState::NotRegular: return QStringLiteral("il file chiave %1 non è un file regolare").arg(name);
    case KeyState::Owner: return QStringLiteral("il file chiave %1 non appartiene all'utente del programma").arg(name);
    case KeyState::Access:
        return QStringLiteral("il file chiave %1 è accessibile ad altri utenti (permessi diversi da 0600)").arg(name);
    case KeyState::Damaged: return QStringLiteral("il file chiave %1 è danneggiato").arg(name);
    case KeyState::Unreadable: break;
    }
    return QStringLiteral("il file chiave %1 non si può leggere").arg(name);
}

void SetProblem(QString* problem, const QString& text)
{
    // Callers may pass null when they do not want the reason.
    if (problem)
        *problem = text;
}

}  // namespace

namespace SecretBox {

bool IsSealed(const QString& text)
{
    // Looks at the prefix alone; whether the rest decodes and authenticates shows only in Open().
    return text.startsWith(kMarker);
}

QString KeyFileProblem(const QString& keyFile)
{
    // A check without side effects: a missing key file is reported, not created.
    Key key = ReadKey(keyFile);
    Wipe(key);
    return ProblemText(key.state, keyFile);
}

std::optional<QString> Seal(const QString& clear, const QString& keyFile, QString* problem)
{
    SetProblem(problem, QString());
    // The library has to be initialised before CreateKey() and the nonce below draw random bytes.
    if (!Ready()) {
        SetProblem(problem, QStringLiteral("la libreria di cifratura non si avvia"));
        return std::nullopt;
    }
    Key key = ReadKey(keyFile);
    // Only a missing file leads to a new key. A damaged or refused one is left alone, since
    // replacing it would make every text sealed with it unreadable.
    if (key.state == KeyState::Missing) {
        key = CreateKey(keyFile);
        if (key.state == KeyState::Unreadable) {
            SetProblem(
                problem,
                QStringLiteral("il file chiave %1 non si può creare").arg(QFileInfo(keyFile).absoluteFilePath()));
            return std::nullopt;
        }
    }
    if (key.state != KeyState::Usable) {
        SetProblem(problem, ProblemText(key.state, keyFile));
        return std::nullopt;
    }
    const QByteArray message = clear.toUtf8();
    // Nonce, tag and ciphertext in one buffer: 24 + 16 bytes plus the text, so "abc" takes 43
    // bytes, or 60 base64 characters after the marker.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A fresh nonce for each call, as one key must never encrypt two messages with the same nonce.
    // Sealing the same text twice therefore gives different results.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.bytes.constData()));
    Wipe(key);
    return kMarker + QString::fromLatin1(box.toBase64());
}

std::optional<QString> Open(const QString& sealed, const QString& keyFile, QString* problem)
{
    const QString wrong =
        QStringLiteral("la password non si apre con il file chiave %1").arg(QFileInfo(keyFile).absoluteFilePath());
    // The general reason is set in advance, so the early returns need not set it; a key file
    // problem replaces it and success clears it.
    SetProblem(problem, wrong);
    if (!IsSealed(sealed) || !Ready())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(kMarker.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Exactly 40 bytes is valid and opens to an empty text; fewer would make the message size
    // below negative.
    if (!decoded || decoded.decoded.size() < overhead)
        return std::nullopt;
    Key key = ReadKey(keyFile);
    if (key.state != KeyState::Usable) {
        SetProblem(problem, ProblemText(key.state, keyFile));
        return std::nullopt;
    }
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    QByteArray message(box.size() - overhead, '\0');
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES),
                                              nonce, reinterpret_cast<const unsigned char*>(key.bytes.constData()));
    Wipe(key);
    // The tag did not match: the key is another one or the sealed text was altered. Nothing of the
    // message is returned.
    if (rc != 0)
        return std::nullopt;
    SetProblem(problem, QString());
    return QString::fromUtf8(message);
}

}  // namespace SecretBox
