/*
 * Keeps three kinds of credentials per scope in the secure store, beside a JSON list of the scopes
 * in use. The public methods pick an entry name and pass on to read, save or remove. Saving lists
 * the scope before writing the entry, and removing deletes the entry before pruning the list, so a
 * failure in between can leave a scope listed without credentials but not credentials without a
 * listed scope. Both hold m_writes throughout; reads do not take it.
 */
#include "services/token_storage/secure_token_storage.h"

#include "core/errors/storage_error.h"
#include "core/errors/wire_format_error.h"
#include "core/utils/debug_inspection.h"
#include "services/token_storage/secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

// These names are part of the stored keys: changing one makes entries already saved under it
// unreachable.
const QString tokenName = QStringLiteral("auth_token");
const QString sessionName = QStringLiteral("session_id");
const QString csrfName = QStringLiteral("csrftoken");

bool isAbsent(const std::optional<QString>& value)
{
    return !value || value->isEmpty();
}

} // namespace

SecureTokenStorage::SecureTokenStorage(std::shared_ptr<SecureStore> store) : m_store(std::move(store)) {}

QString SecureTokenStorage::encodeScope(const QString& scope)
{
    // The scope " ab " is trimmed to "ab", encoded as "YWI=" and returned as "YWI". Trimming makes
    // scopes that differ in outer white space share one entry.
    QByteArray encoded = scope.trimmed().toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    encoded.replace('=', "");
    return QString::fromLatin1(encoded);
}

QString SecureTokenStorage::buildKey(const QString& name, const QString& scope)
{
    // The URL-safe Base64 alphabet has no colon, so the last "::" always separates name and scope,
    // as in "auth_token::YWI".
    return name + QStringLiteral("::") + encodeScope(scope);
}

QCoro::Task<void> SecureTokenStorage::saveToken(QString scope, QString email, QString apiKey)
{
    // Both parts go into one entry, and getToken returns the joined "email:apiKey" text without
    // splitting it.
    co_await save(tokenName, scope, email + QLatin1Char(':') + apiKey);
}

QCoro::Task<std::optional<QString>> SecureTokenStorage::getToken(QString scope)
{
    // The task can be returned without awaiting it here because read takes its arguments by value
    // and keeps them in its own coroutine frame. With reference parameters they would be gone once
    // this method returned.
    return read(tokenName, std::move(scope));
}

QCoro::Task<void> SecureTokenStorage::deleteToken(QString scope)
{
    return remove(tokenName, scope);
}

QCoro::Task<void> SecureTokenStorage::saveSessionIdCookie(QString scope, QString sessionId)
{
    return save(sessionName, std::move(scope), std::move(sessionId));
}

QCoro::Task<std::optional<QString>> SecureTokenStorage::getSessionId(QString scope)
{
    return read(sessionName, std::move(scope));
}

QCoro::Task<void> SecureTokenStorage::deleteSessionId(QString scope)
{
    return remove(sessionName, std::move(scope));
}

QCoro::Task<void> SecureTokenStorage::saveCsrfTokenCookie(QString scope, QString csrfToken)
{
    return save(csrfName, std::move(scope), std::move(csrfToken));
}

QCoro::Task<std::optional<QString>> SecureTokenStorage::getCsrftoken(QString scope)
{
    return read(csrfName, std::move(scope));
}

QCoro::Task<void> SecureTokenStorage::deleteCsrfToken(QString scope)
{
    return remove(csrfName, std::move(scope));
}

QCoro::Task<std::optional<QString>> SecureTokenStorage::read(QString name, QString scope)
{
    std::optional<QString> value = co_await m_store->read(buildKey(name, scope));
    if (isAbsent(value))
        co_return std::nullopt;  // an empty value counts as absent
    co_return value;
}

QCoro::Task<void> SecureTokenStorage::save(QString name, QString scope, QString value)
{
    // The lock covers the registry update as well as the entry. Otherwise two saves could both
    // load ["a"], then store ["a","b"] and ["a","c"], and the later write would drop "b".
    co_await m_writes.lock();
    AsyncMutex::Guard guard(m_writes);
    // A failed registry read such as "Cannot read credentials: x" becomes "Cannot save
    // credentials. Cannot read credentials: x", while a message that already starts with "Cannot
    // save" stays unchanged.
    try {
        co_await registerScope(scope);
        co_await m_store->write(buildKey(name, scope), value);
    } catch (const StorageError& error) {
        // The registry read may be what failed; the caller was saving.
        const StorageError saveError(error.message().startsWith(QLatin1String("Cannot save"))
                                         ? error.message()
                                         : QStringLiteral("Cannot save credentials. ") + error.message());
        DebugInspection::report(QStringLiteral("SecureTokenStorage.save"), std::make_exception_ptr(saveError));
        throw saveError;
    } catch (...) {
        DebugInspection::report(QStringLiteral("SecureTokenStorage.save"), std::current_exception());
        throw;
    }
}

QCoro::Task<void> SecureTokenStorage::remove(QString name, QString scope)
{
    co_await m_writes.lock();
    AsyncMutex::Guard guard(m_writes);
    co_await m_store->remove(buildKey(name, scope));
    // Runs after the delete, so the entry just removed no longer counts as a reason to keep the
    // scope listed.
    co_await pruneScope(scope);
}

QCoro::Task<QStringList> SecureTokenStorage::loadScopes()
{
    const std::optional<QString> stored = co_await m_store->read(QString::fromLatin1(registryKey));
    if (!stored || stored->isEmpty())
        co_return QStringList();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    QStringList scopes;
    bool valid = error.error == QJsonParseError::NoError && document.isArray();
    if (valid) {
        for (const QJsonValue& value : document.array()) {
            // One element that is not text rejects the whole list: ["a", 1] gives an empty result,
            // not "a".
            if (!value.isString()) {
                valid = false;
                break;
            }
            if (!scopes.contains(value.toString()))
                scopes << value.toString();
        }
    }
    // A malformed registry is reported but does not throw, so saving still works; the next
    // registerScope then replaces it with a list holding just its own scope.
    if (!valid) {
        DebugInspection::report(QStringLiteral("SecureTokenStorage.loadScopes"),
                                std::make_exception_ptr(WireFormatError(
                                    QStringLiteral("The scope registry is not a JSON list of texts"))));
        co_return QStringList();
    }
    co_return scopes;
}

QCoro::Task<void> SecureTokenStorage::persistScopes(const QStringList& scopes)
{
    const QJsonArray array = QJsonArray::fromStringList(scopes);
    co_await m_store->write(QString::fromLatin1(registryKey),
                            QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

QCoro::Task<void> SecureTokenStorage::registerScope(const QString& scope)
{
    // Load, change and store are separate awaits, so the caller must hold m_writes. It must also
    // keep the referenced scope alive until this task ends.
    QStringList scopes = co_await loadScopes();
    if (scopes.contains(scope))
        co_return;
    scopes << scope;
    co_await persistScopes(scopes);
}

QCoro::Task<void> SecureTokenStorage::unregisterScope(const QString& scope)
{
    QStringList scopes = co_await loadScopes();
    // Nothing was listed, so the store is spared a write.
    if (scopes.removeAll(scope) == 0)
        co_return;
    co_await persistScopes(scopes);
}

QCoro::Task<void> SecureTokenStorage::pruneScope(const QString& scope)
{
    // The first credential found keeps the scope listed. When all three are deleted in turn, the
    // first two deletes stop here and the third unregisters the scope.
    for (const QString& name : {tokenName, sessionName, csrfName}) {
        if (!isAbsent(co_await m_store->read(buildKey(name, scope))))
            co_return;
    }
    co_await unregisterScope(scope);
}
