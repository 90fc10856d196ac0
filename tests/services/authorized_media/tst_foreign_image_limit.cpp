#include "core/config/media_limits.h"
#include "core/errors/http_exception.h"
#include "services/authorized_media/authorized_fetcher.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_secure_store.h"
#include "support/scripted_server.h"
#include "support/task_helpers.h"

#include <QtTest>

// An image from another host is read into memory only up to a limit: past
// it the fetch fails with an error that says so, whether the host declared
// the size or just kept sending. The organization's own uploads keep the
// client's larger limit.
class TstForeignImageLimit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foreignImagesAreCapped_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("declared");
        QTest::addColumn<bool>("loads");
        const qint64 limit = foreignImageMaxBytes;
        QTest::newRow("foreign, at the limit") << false << limit << true << true;
        QTest::newRow("foreign, past the limit, declared") << false << limit + 1 << true << false;
        QTest::newRow("foreign, past the limit, undeclared") << false << limit + 1 << false << false;
        QTest::newRow("own upload, past the foreign limit") << true << limit + 1 << true << true;
    }

    void foreignImagesAreCapped()
    {
        QFETCH(bool, own);
        QFETCH(qint64, size);
        QFETCH(bool, declared);
        QFETCH(bool, loads);
        ScriptedServer organization;
        ScriptedServer elsewhere;
        ScriptedServer& host = own ? organization : elsewhere;
        host.answer("/user_uploads/1/ab/big.png", {200, {{"Content-Type", "image/png"}}, QByteArray(size, 'x'), declared});
        const QString scope = organization.origin();
        AuthorizedFetcher fetcher(std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>()),
                                  [scope] { return scope; });

        std::optional<QString> failure;
        try {
            QCOMPARE(runTask(fetcher.fetchImage(host.origin() + "/user_uploads/1/ab/big.png")).size(), size);
        } catch (const HttpException& error) {
            failure = error.message();
        }
        QCOMPARE(!failure, loads);
        if (failure)
            QVERIFY2(failure->contains(QStringLiteral("larger than the limit")), qPrintable(*failure));
    }
};

QTEST_GUILESS_MAIN(TstForeignImageLimit)
#include "tst_foreign_image_limit.moc"
