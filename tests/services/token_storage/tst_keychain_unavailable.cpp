#include "core/errors/storage_error.h"
#include "services/token_storage/keychain_secure_store.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/task_helpers.h"

// Without a reachable Secret Service saving fails with a clear message and
// nothing falls back to a plaintext file.
class TestKeychainUnavailable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savingFailsClearly()
    {
        auto keychain = std::make_shared<KeychainSecureStore>(QStringLiteral("halvory-test-unavailable"));
        SecureTokenStorage storage(keychain);
        const QString message = thrownMessage(
            [&] { runTask(storage.saveToken(QStringLiteral("ab"), QStringLiteral("me@x"), QStringLiteral("KEY"))); });
        QVERIFY2(message.startsWith(QStringLiteral("Cannot save credentials")), qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("KEY")));
    }
};

int main(int argc, char* argv[])
{
    // A bus address that leads nowhere, set before anything connects.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/halvory-test-bus");
    QCoreApplication app(argc, argv);
    TestKeychainUnavailable test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain_unavailable.moc"
