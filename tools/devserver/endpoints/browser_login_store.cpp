/*
 * Mints and redeems one-time login tokens for the users of a DevServer. Minting picks a user,
 * seals a fresh random token under the caller's key, remembers the plain token in m_tokens and
 * returns the sealed form as hex. takeToken later trades the plain token for the user id and
 * forgets it.
 */
#include "devserver/endpoints/browser_login_store.h"

#include "crypto/aes_gcm.h"
#include "devserver/dev_server.h"

namespace devserver {

namespace {

constexpr int tokenLength = 32;

// Strict hexadecimal text to bytes; nothing on any other character.
std::optional<QByteArray> decodeHex(const QString& text)
{
    // QByteArray::fromHex skips characters that are not hex digits and accepts an odd length, so
    // both must be refused before it is called.
    if (text.size() % 2 != 0)
        return std::nullopt;
    for (const QChar c : text) {
        const bool digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit)
            return std::nullopt;
    }
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

BrowserLoginStore& BrowserLoginStore::of(DevServer& server)
{
    // The constructor makes the store a direct child of the server, so a second call finds it here
    // and Qt deletes it with the server.
    if (auto* existing = server.findChild<BrowserLoginStore*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new BrowserLoginStore(server);
}

BrowserLoginStore::BrowserLoginStore(DevServer& server) : QObject(&server), m_server(server) {}

std::optional<QString> BrowserLoginStore::mintLoginCode(const QString& otpHex, std::optional<qint64> userId)
{
    const std::optional<QByteArray> key = decodeHex(otpHex);
    if (!key || key->size() != AesGcm::keyLength)
        return std::nullopt;
    Organization& organization = m_server.organization();
    const User* user = userId ? organization.userById(*userId)
                              : (organization.users().isEmpty() ? nullptr : &organization.users().first());
    if (!user)
        return std::nullopt;
    const QString token = Organization::randomToken(tokenLength);
    const QByteArray sealed = AesGcm::seal(*key, token.toUtf8());
    // The token is recorded only after sealing succeeds, so a failed mint leaves no token behind.
    if (sealed.isEmpty())
        return std::nullopt;
    m_tokens.insert(token, user->id);
    m_lastToken = token;
    return QString::fromLatin1(sealed.toHex());
}

std::optional<QString> BrowserLoginStore::mintLoginCodeForLastAttempt(std::optional<qint64> userId)
{
    if (!m_lastAttempt)
        return std::nullopt;
    return mintLoginCode(m_lastAttempt->desktopFlowOtp, userId);
}

std::optional<qint64> BrowserLoginStore::takeToken(const QString& token)
{
    const auto it = m_tokens.constFind(token);
    if (it == m_tokens.constEnd())
        return std::nullopt;
    // Read the id before erase, which invalidates the iterator.
    const qint64 userId = it.value();
    m_tokens.erase(it);
    return userId;
}

} // namespace devserver
