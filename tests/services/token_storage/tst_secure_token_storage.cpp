/*
 * Checks how credentials are saved, read and deleted per scope, and how a registry entry, a JSON
 * array of scopes, follows them. Most tests save through m_storage and then read the raw entries
 * through m_keychain, which the two share. The tests of damaged registries, overlapping deletes
 * and failing writes build their own SecureTokenStorage over a MemorySecureStore, whose contents
 * can be set and whose failures can be switched on.
 */
#include "services/token_storage/keychain_secure_store.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/debug_hook_recorder.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QUuid>

namespace {

const QString registryKey = QString::fromLatin1(SecureTokenStorage::registryKey);

// The scope is taken by value, so the coroutine keeps its own copy while suspended. The storage is
// only referenced and has to outlive the task; callers ensure that by running it to its end with
// runTask.
QCoro::Task<void> logoutDeletes(TokenStorage& storage, QString scope)
{
    // The three deletes of a logout, started together.
    auto token = storage.deleteToken(scope);
    auto session = storage.deleteSessionId(scope);
    auto csrf = storage.deleteCsrfToken(scope);
    // Awaiting starts only once all three deletes are under way. Awaiting each one right after its
    // call would run them one after another, and their registry updates would never overlap.
    co_await std::move(token);
    co_await std::move(session);
    co_await std::move(csrf);
}

} // namespace

// Against the real Secret Service (scripts/test provides an unlocked one);
// the bookkeeping details also over the in-memory store.
class TestSecureTokenStorage : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<KeychainSecureStore> m_keychain;
    std::unique_ptr<SecureTokenStorage> m_storage;

    // Reads past the storage object, so tests compare the exact JSON text; nullopt means that
    // there is no such entry.
    std::optional<QString> registry() { return runTask(m_keychain->read(registryKey)); }

private Q_SLOTS:
    void init()
    {
        // A service of its own per test keeps parallel runs apart.
        m_keychain = std::make_shared<KeychainSecureStore>(QStringLiteral("halvory-test-")
                                                           + QUuid::createUuid().toString(QUuid::WithoutBraces));
        m_storage = std::make_unique<SecureTokenStorage>(m_keychain);
    }

    void entryKeysEncodeTheTrimmedScope_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("key");
        // The bytes of "ab" are "YWI=" in base64; the key drops the padding.
        QTest::newRow("ab") << "ab" << "auth_token::YWI";
        QTest::newRow("blanks trimmed") << " ab " << "auth_token::YWI";
        // 14 bytes give 19 characters, with the one "=" of padding left off.
        QTest::newRow("url-safe alphabet") << "https://a.b/?~" << "auth_token::aHR0cHM6Ly9hLmIvP34";
    }
    void entryKeysEncodeTheTrimmedScope()
    {
        QFETCH(QString, scope);
        QFETCH(QString, key);
        QCOMPARE(SecureTokenStorage::buildKey(QStringLiteral("auth_token"), scope), key);
    }

    void credentialsRoundTripThroughTheSecretService()
    {
        runTask(m_storage->saveToken(QStringLiteral("ab"), QStringLiteral("me@x"), QStringLiteral("KEY")));
        QCOMPARE(runTask(m_keychain->read(QStringLiteral("auth_token::YWI"))), QStringLiteral("me@x:KEY"));
        QCOMPARE(runTask(m_storage->getToken(QStringLiteral(" ab "))), QStringLiteral("me@x:KEY"));
        // Only blanks around the scope are ignored: a trailing slash or another letter case names
        // a different scope.
        QCOMPARE(runTask(m_storage->getToken(QStringLiteral("ab/"))), std::nullopt);
        QCOMPARE(runTask(m_storage->getToken(QStringLiteral("AB"))), std::nullopt);
        QCOMPARE(registry(), QStringLiteral("[\"ab\"]"));

        runTask(m_storage->saveSessionIdCookie(QStringLiteral("ab"), QStringLiteral("S")));
        runTask(m_storage->saveCsrfTokenCookie(QStringLiteral("ab"), QString()));
        QCOMPARE(runTask(m_storage->getSessionId(QStringLiteral("ab"))), QStringLiteral("S"));
        QCOMPARE(runTask(m_storage->getCsrftoken(QStringLiteral("ab"))), std::nullopt);  // empty counts as absent

        // Deleting the token keeps the scope while the session id is stored.
        runTask(m_storage->deleteToken(QStringLiteral("ab")));
        QCOMPARE(runTask(m_storage->getToken(QStringLiteral("ab"))), std::nullopt);
        QCOMPARE(registry(), QStringLiteral("[\"ab\"]"));
        runTask(m_storage->deleteSessionId(QStringLiteral("ab")));
        QCOMPARE(registry(), QStringLiteral("[]"));  // the empty CSRF token counts as absent
        runTask(m_storage->deleteCsrfToken(QStringLiteral("ab")));
        // getCsrftoken gave nullopt even while an empty token had been saved, so the check after
        // the delete asks the keychain itself.
        QCOMPARE(runTask(m_keychain->read(QStringLiteral("csrftoken::YWI"))), std::nullopt);
    }

    void logoutDeletesTogetherPruneTheRegistry()
    {
        for (const QString& scope : {QStringLiteral("https://a.example"), QStringLiteral("https://b.example")}) {
            runTask(m_storage->saveToken(scope, QStringLiteral("me@x"), QStringLiteral("KEY")));
            runTask(m_storage->saveSessionIdCookie(scope, QStringLiteral("S")));
            runTask(m_storage->saveCsrfTokenCookie(scope, QStringLiteral("C")));
        }
        runTask(logoutDeletes(*m_storage, QStringLiteral("https://a.example")));
        // A scope stays listed while one of its credentials is stored, so it must go once the
        // three overlapping deletes are done, in whatever order they end. The other scope keeps
        // its place and its token.
        QCOMPARE(registry(), QStringLiteral("[\"https://b.example\"]"));
        QCOMPARE(runTask(m_storage->getToken(QStringLiteral("https://b.example"))), QStringLiteral("me@x:KEY"));
    }

    void registryBookkeeping_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("reported");
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("not json") << "not json" << true;
        // Valid JSON is not enough: the registry has to be an array of strings.
        QTest::newRow("array holding a number") << "[1]" << true;
        QTest::newRow("object") << "{\"a\":1}" << true;
        QTest::newRow("valid") << "[\"other\"]" << false;
    }
    void registryBookkeeping()
    {
        QFETCH(QString, stored);
        QFETCH(bool, reported);
        auto memory = std::make_shared<MemorySecureStore>();
        // The null string of the "absent" row means no registry entry at all, which is not the
        // same as a damaged one and is not reported.
        if (!stored.isNull())
            memory->values.insert(registryKey, stored);
        SecureTokenStorage storage(memory);
        // Set up before the saves, so that it is there when they report.
        DebugHookRecorder hook;

        runTask(storage.saveToken(QStringLiteral("ab"), QStringLiteral("me@x"), QStringLiteral("K")));
        runTask(storage.saveToken(QStringLiteral("ab"), QStringLiteral("me@x"), QStringLiteral("K2")));
        QCOMPARE(memory->writes.count(registryKey), 1);  // the second save finds the scope registered
        // An unusable registry is replaced, not repaired: "[1]" becomes ["ab"]. A valid one is
        // extended at its end.
        QCOMPARE(memory->values.value(registryKey),
                 stored == "[\"other\"]" ? QStringLiteral("[\"other\",\"ab\"]") : QStringLiteral("[\"ab\"]"));
        QCOMPARE(!hook.reports().isEmpty(), reported);
    }

    void concurrentDeletesOverInterleavingStore()
    {
        auto memory = std::make_shared<MemorySecureStore>();
        SecureTokenStorage storage(memory);
        runTask(storage.saveToken(QStringLiteral("ab"), QStringLiteral("me@x"), QStringLiteral("K")));
        runTask(storage.saveSessionIdCookie(QStringLiteral("ab"), QStringLiteral("S")));
        runTask(storage.saveCsrfTokenCookie(QStringLiteral("ab"), QStringLiteral("C")));
        runTask(logoutDeletes(storage, QStringLiteral("ab")));
        // The entry stays as an empty array; it is not removed with its last scope.
        QCOMPARE(memory->values.value(registryKey), QStringLiteral("[]"));
    }

    void failedSaveIsReportedAndRethrown()
    {
        auto memory = std::make_shared<MemorySecureStore>();
        memory->failWrites = true;
        SecureTokenStorage storage(memory);
        DebugHookRecorder hook;
        const QString message = thrownMessage(
            [&] { runTask(storage.saveToken(QStringLiteral("ab"), QStringLiteral("me@x"), QStringLiteral("K"))); });
        QVERIFY(message.startsWith(QStringLiteral("Cannot save credentials")));
        // One failed save gives one report, besides the exception the caller gets.
        QCOMPARE(hook.reports().size(), 1);
        // "me@x:K" is the form in which the credential is stored, email and key joined by a colon;
        // it must not show up in a report.
        QVERIFY(!hook.descriptions().join(QString()).contains(QStringLiteral("me@x:K")));

        // Reads pass store failures on unchanged.
        memory->failReads = true;
        QVERIFY(!thrownMessage([&] { runTask(storage.getToken(QStringLiteral("ab"))); }).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSecureTokenStorage)
#include "tst_secure_token_storage.moc"
