#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class DevServer;

namespace devserver {

// The browser sign-in of the server: the last visit of the login page, the
// one-time login tokens it has handed out (each opens one web session for
// its user) and the login codes that carry them, sealed under the client's
// one-time key with the client's own AES-GCM helper. Tests reach it with
// of(server).
class BrowserLoginStore : public QObject {
    Q_OBJECT
public:
    struct Attempt {
        QString next;
        QString desktopFlowOtp;  // as received, valid or not
    };

    // The store of that server, made on first use.
    static BrowserLoginStore& of(DevServer& server);

    // The query of the last login page visit; nothing before the first.
    const std::optional<Attempt>& lastAttempt() const { return m_lastAttempt; }
    void recordAttempt(Attempt attempt) { m_lastAttempt = std::move(attempt); }

    // A login code for the key (64 hexadecimal digits): the lowercase hex of
    // IV, ciphertext and tag of a fresh login token for the user (the
    // organization's first user when none is given). Nothing for a key that
    // is not 32 bytes of hexadecimal text or when there is no such user.
    std::optional<QString> mintLoginCode(const QString& otpHex, std::optional<qint64> userId = std::nullopt);
    // The same for the key of the last login page visit.
    std::optional<QString> mintLoginCodeForLastAttempt(std::optional<qint64> userId = std::nullopt);

    // The user of an unused token; the token is used up by taking it.
    std::optional<qint64> takeToken(const QString& token);
    // The token the last minted code carries (for tests of reuse).
    const QString& lastToken() const { return m_lastToken; }

    // The demo program has no identity provider: the login page then mints
    // a code for the visitor's key itself and shows it.
    bool mintOnLoginPage = false;

Q_SIGNALS:
    // A code was minted because the login page was visited.
    void codeShownOnLoginPage(const QString& code);

private:
    explicit BrowserLoginStore(DevServer& server);

    DevServer& m_server;
    std::optional<Attempt> m_lastAttempt;
    QHash<QString, qint64> m_tokens;  // unused token -> user
    QString m_lastToken;
};

} // namespace devserver
