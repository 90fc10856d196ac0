#pragma once

#include <QByteArray>
#include <optional>

// AES-256-GCM over OpenSSL, the one implementation shared by the client
// (opening a pasted login code) and the development server (minting one).
// A sealed text is IV (12 bytes), ciphertext, tag (16 bytes); no additional
// authenticated data.
namespace AesGcm {

constexpr int keyLength = 32;
constexpr int ivLength = 12;
constexpr int tagLength = 16;

// Bytes from the system's secure random source; empty when it fails.
QByteArray randomBytes(int count);
// A fresh 32-byte key; empty when the random source fails.
QByteArray generateKey();
// IV + ciphertext + tag. A fresh random IV unless one is given. Empty when
// the key or IV has the wrong length.
QByteArray seal(const QByteArray& key, const QByteArray& plaintext, const QByteArray& iv = {});
// The plaintext, or nothing when the text is shorter than IV + tag, the key
// has the wrong length, or the tag does not verify.
std::optional<QByteArray> open(const QByteArray& key, const QByteArray& sealed);

} // namespace AesGcm
