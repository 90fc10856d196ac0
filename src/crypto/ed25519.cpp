/*
 * Makes Ed25519 key pairs, signs messages and verifies signatures, with keys passed as raw bytes.
 * sign() and verify() each rebuild an OpenSSL key object from those bytes and use a new digest
 * context, so no state is kept between calls. Smart pointers free the OpenSSL objects on early
 * returns too.
 */
#include "crypto/ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const unsigned char* bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

DigestContext newDigestContext()
{
    return DigestContext(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
}

// Reads one half of a pair through the getter passed in, as OpenSSL's private and public raw
// getters share a signature. `length` goes in as the room in the buffer and comes back as the
// bytes written, hence the second check.
QByteArray rawKey(EVP_PKEY* key, int (*get)(const EVP_PKEY*, unsigned char*, size_t*))
{
    QByteArray out(Ed25519::keyLength, Qt::Uninitialized);
    size_t length = size_t(out.size());
    if (get(key, reinterpret_cast<unsigned char*>(out.data()), &length) != 1 || length != size_t(Ed25519::keyLength))
        return {};
    return out;
}

} // namespace

namespace Ed25519 {

KeyPair generate()
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                        &EVP_PKEY_CTX_free);
    EVP_PKEY* generated = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &generated) != 1)
        return {};
    // Ownership is taken once key generation has succeeded; from here the key is freed on both
    // returns.
    const Key key(generated, &EVP_PKEY_free);
    KeyPair pair{rawKey(key.get(), &EVP_PKEY_get_raw_private_key), rawKey(key.get(), &EVP_PKEY_get_raw_public_key)};
    // A pair is whole or empty, so a caller can test either half.
    if (pair.privateKey.isEmpty() || pair.publicKey.isEmpty())
        return {};
    return pair;
}

QByteArray sign(const QByteArray& privateKey, const QByteArray& message)
{
    if (privateKey.size() != keyLength)
        return {};
    const Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes(privateKey), size_t(keyLength)),
                  &EVP_PKEY_free);
    const DigestContext context = newDigestContext();
    // The digest argument stays null because Ed25519 does its own hashing and accepts no separate
    // digest. For the same reason the message goes in whole, in one call, not in pieces.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(signatureLength, Qt::Uninitialized);
    size_t length = size_t(signature.size());
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes(message),
                       size_t(message.size()))
            != 1
        || length != size_t(signatureLength))
        return {};
    return signature;
}

bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    if (publicKey.size() != keyLength || signature.size() != signatureLength)
        return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), size_t(keyLength)),
                  &EVP_PKEY_free);
    const DigestContext context = newDigestContext();
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A mismatch gives 0 and other errors may give a negative value, so only an exact 1 counts as
    // valid.
    return EVP_DigestVerify(context.get(), bytes(signature), size_t(signature.size()), bytes(message),
                            size_t(message.size()))
        == 1;
}

} // namespace Ed25519
