/*
 * Encrypts and authenticates byte arrays with AES-256-GCM. seal() joins IV, ciphertext and tag
 * into one array, and open() cuts it at the same fixed offsets, so the two must change together.
 * Both make a cipher context of their own, freed by its unique_ptr however the call ends, and
 * report failure by their return value.
 */
#include "crypto/aes_gcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Context newContext()
{
    return Context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

unsigned char* bytes(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

namespace AesGcm {

QByteArray randomBytes(int count)
{
    QByteArray out(count, Qt::Uninitialized);
    // The buffer starts uninitialized, so after a failure it is dropped, not returned.
    if (count > 0 && RAND_bytes(bytes(out), count) != 1)
        return {};
    return out;
}

QByteArray generateKey()
{
    return randomBytes(keyLength);
}

QByteArray seal(const QByteArray& key, const QByteArray& plaintext, const QByteArray& givenIv)
{
    // If the random source fails, the empty IV is caught by the length check below. A caller that
    // gives an IV must not use it twice with one key, because GCM then loses both secrecy and
    // authenticity.
    const QByteArray iv = givenIv.isEmpty() ? randomBytes(ivLength) : givenIv;
    if (key.size() != keyLength || iv.size() != ivLength)
        return {};
    Context context = newContext();
    QByteArray ciphertext(plaintext.size() + tagLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    // The cipher comes first, then the IV length, then key and IV, since the IV is read with the
    // length set by then.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, ivLength, nullptr) != 1
        || EVP_EncryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(iv)) != 1
        || EVP_EncryptUpdate(context.get(), bytes(ciphertext), &written, bytes(plaintext), int(plaintext.size())) != 1
        || EVP_EncryptFinal_ex(context.get(), bytes(ciphertext) + written, &finalWritten) != 1)
        return {};
    QByteArray tag(tagLength, Qt::Uninitialized);
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, tagLength, tag.data()) != 1)
        return {};
    // GCM does not pad: 20 bytes of plaintext give 20 of ciphertext, and 12 + 20 + 16 = 48 are
    // returned.
    ciphertext.truncate(written + finalWritten);
    return iv + ciphertext + tag;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& sealed)
{
    // Exactly 12 + 16 = 28 bytes passes, as a sealed empty plaintext; the optional keeps that
    // apart from failure.
    if (key.size() != keyLength || sealed.size() < ivLength + tagLength)
        return std::nullopt;
    const QByteArray iv = sealed.left(ivLength);
    const QByteArray ciphertext = sealed.mid(ivLength, sealed.size() - ivLength - tagLength);
    QByteArray tag = sealed.right(tagLength);
    Context context = newContext();
    QByteArray plaintext(ciphertext.size() + tagLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    // The tag must be set before the final call, which checks it. Until that succeeds the
    // decrypted bytes are unverified, so a failure discards them.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, ivLength, nullptr) != 1
        || EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(iv)) != 1
        || EVP_DecryptUpdate(context.get(), bytes(plaintext), &written, bytes(ciphertext), int(ciphertext.size())) != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, tagLength, tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), bytes(plaintext) + written, &finalWritten) != 1)
        return std::nullopt;
    plaintext.truncate(written + finalWritten);
    return plaintext;
}

} // namespace AesGcm
