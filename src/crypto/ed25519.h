#pragma once

#include <QByteArray>

// Ed25519 over OpenSSL: the update host signs its version index, the client
// verifies it. Keys and signatures are raw bytes (32-byte keys, 64-byte
// signatures), as RFC 8032 writes them.
namespace Ed25519 {

constexpr int keyLength = 32;
constexpr int signatureLength = 64;

struct KeyPair {
    QByteArray privateKey;
    QByteArray publicKey;
};

// A fresh pair from the system's secure random source; both empty when it fails.
KeyPair generate();
// The signature of `message`; empty when the key is not a 32-byte private key.
QByteArray sign(const QByteArray& privateKey, const QByteArray& message);
// True only for a well-formed key and signature that match the message.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

} // namespace Ed25519
