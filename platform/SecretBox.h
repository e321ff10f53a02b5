#pragma once
// Secrets kept in a text setting in sealed form: libsodium's crypto_secretbox under a key that lives
// in its own file, never beside the sealed text. A copy of the settings alone reveals nothing.
//
// The key file is made atomically (an exclusive new file, then renamed into place) and is used only
// when it is a regular file, not a symbolic link, owned by the user, with no access for group or
// others, and exactly one key long; anything else is neither used nor replaced.
#include <QString>
#include <optional>

namespace SecretBox {

// True when the text has the form that Seal writes.
bool IsSealed(const QString& text);

// Why the key file cannot be used, naming it ("il file chiave ... è danneggiato"); empty when it can.
QString KeyFileProblem(const QString& keyFile);

// Seals the text with the key of keyFile, creating that file with a new random key when it is
// missing. Nothing on failure (an unusable key file, or none can be made); problem then says why.
std::optional<QString> Seal(const QString& clear, const QString& keyFile, QString* problem = nullptr);

// Opens a sealed text; nothing when it is not sealed, damaged, sealed under another key, or the
// key file cannot be used; problem then says why, naming the key file.
std::optional<QString> Open(const QString& sealed, const QString& keyFile, QString* problem = nullptr);

}  // namespace SecretBox
