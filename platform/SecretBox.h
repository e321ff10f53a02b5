#pragma once
// Secrets kept in a text setting in sealed form: libsodium's crypto_secretbox under a key that lives
// in its own file (mode 0600), never beside the sealed text. A copy of the settings alone reveals nothing.
#include <QString>
#include <optional>

namespace SecretBox {

// True when the text has the form that Seal writes.
bool IsSealed(const QString& text);

// Seals the text with the key of keyFile, creating that file with a new random key when it is
// missing. Nothing on failure (no key file can be made or read).
std::optional<QString> Seal(const QString& clear, const QString& keyFile);

// Opens a sealed text; nothing when it is not sealed, damaged, or sealed under another key.
std::optional<QString> Open(const QString& sealed, const QString& keyFile);

}  // namespace SecretBox
