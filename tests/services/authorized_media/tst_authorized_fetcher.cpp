/*
 * Runs AuthorizedFetcher over real HTTP against two dev servers, A as the organization and B as a
 * foreign origin. init() registers redirects and files on them and stores credentials under A's
 * URL, which the fetcher also gets as its scope. Tests then fetch a link and read the servers'
 * request logs to see which hops were made and which headers each carried. The same setup serves
 * the checks of redirect limits, the image cache and the QML image provider.
 */
#include "services/authorized_media/authorized_fetcher.h"

#include "core/errors/http_exception.h"
#include "devserver/endpoints/media_fixtures.h"
#include "devserver/endpoints/upload_store.h"
#include "services/authorized_media/authorized_image_provider.h"
#include "services/download_files/download_files_service.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/dev_server_fixture.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QBuffer>
#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QTemporaryDir>
#include <QtTest>

using devserver::MediaFixtures;
using devserver::UploadStore;

namespace {

// The 4 by 3 size is what the provider test expects back, so the two must change together.
QByteArray pngBytes(QColor color)
{
    QImage image(QSize(4, 3), QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One header of the three is enough to count as a leak.
bool carriesCredentials(const DevServer::LoggedRequest& request)
{
    return !request.header("Authorization").isEmpty() || !request.header("Cookie").isEmpty()
        || !request.header("X-CSRFToken").isEmpty();
}

} // namespace

// Credentials reach only the organization's own origin, decided anew on
// every redirect hop, whether an image, the viewer, a download or a video
// follows the chain.
class TstAuthorizedFetcher : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServerFixture> m_a; // the organization
    // Runs beside A under its own URL, which makes it a different origin.
    std::unique_ptr<DevServerFixture> m_b; // somewhere else
    std::shared_ptr<AuthorizedFetcher> m_fetcher;
    QString m_attachmentPath; // on A
    QByteArray m_png;

    // A serves these three paths as redirects only, and targetPath exists on B alone, so a request
    // in a log identifies the hop.
    const QString crossPath = QStringLiteral("/user_uploads/2/ab/cross/photo.png");
    const QString samePath = QStringLiteral("/user_uploads/2/ab/same/photo.png");
    const QString loopPath = QStringLiteral("/user_uploads/2/ab/loop/photo.png");
    const QString targetPath = QStringLiteral("/user_uploads/9/cd/target/photo.png");

    QList<DevServer::LoggedRequest> requestsOn(DevServerFixture& server, const QString& path) const
    {
        return server.server->requestsTo(path);
    }

private Q_SLOTS:
    void init()
    {
        m_a = std::make_unique<DevServerFixture>();
        m_b = std::make_unique<DevServerFixture>();
        m_png = pngBytes(Qt::red);
        const UploadStore::Attachment& attachment =
            UploadStore::of(*m_a->server).addAttachment(m_a->demoUser->id, QStringLiteral("photo.png"), m_png, {}, "image/png");
        m_attachmentPath = QStringLiteral("/user_uploads/") + attachment.pathId;
        MediaFixtures& a = MediaFixtures::of(*m_a->server);
        // An absolute target leads off to B, while the two below are relative and must be resolved
        // against A. The last one points at itself and never ends.
        a.redirects.insert(crossPath, {302, m_b->url() + targetPath});
        a.redirects.insert(samePath, {307, m_attachmentPath});
        a.redirects.insert(loopPath, {302, loopPath});
        MediaFixtures::of(*m_b->server).publicFiles.insert(targetPath, m_png);

        auto storage = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
        // Credentials are saved under this exact string and the fetcher's callback returns the
        // same one; if they differed, no credentials would be found and the tests that expect them
        // would fail.
        const QString scope = m_a->url();
        runTask(storage->saveToken(scope, QString::fromLatin1(DevServerFixture::demoEmail), m_a->demoUser->apiKey));
        runTask(storage->saveSessionIdCookie(scope, QStringLiteral("session-1")));
        runTask(storage->saveCsrfTokenCookie(scope, QStringLiteral("csrf-1")));
        m_fetcher = std::make_shared<AuthorizedFetcher>(storage, [scope] { return scope; });
    }

    void cleanup()
    {
        // The fetcher goes before the servers it talks to.
        m_fetcher.reset();
        m_a.reset();
        m_b.reset();
    }

    void crossOriginRedirectDropsCredentials_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("image") << "image";
        QTest::newRow("viewer") << "viewer";
        QTest::newRow("download") << "download";
        QTest::newRow("video") << "video";
    }

    void crossOriginRedirectDropsCredentials()
    {
        QFETCH(QString, kind);
        const QString link = m_a->url() + crossPath;
        QTemporaryDir folder;
        if (kind == QLatin1String("image")) {
            QCOMPARE(runTask(m_fetcher->fetchImage(link)), m_png);
        } else if (kind == QLatin1String("viewer")) {
            QCOMPARE(runTask(m_fetcher->fetchBytes(link)), m_png);
        } else if (kind == QLatin1String("download")) {
            // The callback holds a reference to folder, which is declared earlier and so outlives
            // the service. The saved file is removed with the folder at the end of the test.
            DownloadFilesService service(m_fetcher, [&folder] { return folder.path(); });
            const QString saved = runTask(service.download(m_a->url(), crossPath, QStringLiteral("photo.png"), {}));
            QFile file(saved);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), m_png);
        } else {
            // A player makes its own requests, so it is handed the final address together with the
            // headers for it. The chain ends on B, so there must be none.
            const AuthorizedFetcher::MediaSource source = runTask(m_fetcher->resolveMedia(link));
            QCOMPARE(source.url.toString(), m_b->url() + targetPath);
            QVERIFY(source.headers.isEmpty());
        }
        const auto onA = requestsOn(*m_a, crossPath);
        QCOMPARE(onA.size(), 1);
        // Credentials on the first hop prove that they were available, so their absence on B below
        // means they were dropped, not that they were never stored.
        QVERIFY(onA.first().header("Authorization").startsWith("Basic "));
        QCOMPARE(onA.first().header("X-CSRFToken"), QByteArray("csrf-1"));
        const auto onB = requestsOn(*m_b, targetPath);
        QCOMPARE(onB.size(), 1);
        QVERIFY2(!carriesCredentials(onB.first()), onB.first().rawTarget);
    }

    void sameOriginRedirectKeepsCredentials()
    {
        const QString link = m_a->url() + samePath;
        QCOMPARE(runTask(m_fetcher->fetchBytes(link)), m_png);
        const auto hops = requestsOn(*m_a, m_attachmentPath);
        QCOMPARE(hops.size(), 1);
        QVERIFY(hops.first().header("Authorization").startsWith("Basic "));
        // The saved value "session-1" comes out under the cookie name __Host-sessionid.
        QVERIFY(hops.first().header("Cookie").contains("__Host-sessionid=session-1"));

        // This requests the attachment a second time, which is why the range check below reads the
        // last logged request.
        const AuthorizedFetcher::MediaSource source = runTask(m_fetcher->resolveMedia(link));
        QCOMPARE(source.url.toString(), m_a->url() + m_attachmentPath);
        QVERIFY(!source.headers.isEmpty());
        // The player's probe asked for one byte only.
        QCOMPARE(requestsOn(*m_a, m_attachmentPath).last().header("Range"), QByteArray("bytes=0-0"));
    }

    void chainsEndAndLoopsFail()
    {
        MediaFixtures& a = MediaFixtures::of(*m_a->server);
        QStringList chain;
        for (int i = 0; i < 5; ++i)
            chain << QStringLiteral("/user_uploads/2/ab/chain%1/photo.png").arg(i);
        // Links 0 to 1, 1 to 2 and so on up to 4, whose target is the attachment: five redirects
        // and six requests in all.
        for (int i = 0; i < 5; ++i)
            a.redirects.insert(chain.at(i), {302, i + 1 < 5 ? chain.at(i + 1) : m_attachmentPath});
        QCOMPARE(runTask(m_fetcher->fetchBytes(m_a->url() + chain.first())), m_png); // five redirects: allowed

        bool failed = false;
        try {
            runTask(m_fetcher->fetchBytes(m_a->url() + loopPath));
        } catch (const HttpException& error) {
            failed = true;
            QVERIFY2(error.message().contains(QLatin1String("redirects")), qPrintable(error.message()));
        }
        QVERIFY(failed);
        // The first request is not a redirect, hence the extra one. After maxRedirects followed
        // hops the next redirect is refused, not requested.
        QCOMPARE(requestsOn(*m_a, loopPath).size(), 1 + AuthorizedFetcher::maxRedirects);
    }

    void imageCacheKeepsTheFiftyUsedLast()
    {
        MediaFixtures& a = MediaFixtures::of(*m_a->server);
        const auto link = [this](int i) { return m_a->url() + QStringLiteral("/user_uploads/7/ee/img/%1.png").arg(i); };
        for (int i = 1; i <= 51; ++i)
            a.publicFiles.insert(QStringLiteral("/user_uploads/7/ee/img/%1.png").arg(i), pngBytes(QColor(i, 0, 0)));
        // Fills the cache in order, leaving image 1 as the one used longest ago.
        for (int i = 1; i <= 50; ++i)
            runTask(m_fetcher->fetchImage(link(i)));
        const qsizetype sent = m_a->server->requestLog().size();
        // Using image 1 again makes image 2 the oldest, so loading image 51 below pushes out 2 and
        // keeps 1. A cache ordered by insertion would drop 1.
        runTask(m_fetcher->fetchImage(link(1))); // a hit: refreshed, nothing sent
        QCOMPARE(m_a->server->requestLog().size(), sent);
        runTask(m_fetcher->fetchImage(link(51)));
        QCOMPARE(m_fetcher->imageCache().size(), AuthorizedFetcher::imageCacheSize);
        QVERIFY(m_fetcher->imageCache().contains(link(1)));
        QVERIFY(!m_fetcher->imageCache().contains(link(2)));
    }

    void unusableLinksFailWithoutARequest_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("data") << "data:image/png;base64,AAAA";
        QTest::newRow("empty") << "";
        QTest::newRow("file") << "file:///etc/hosts";
    }

    void unusableLinksFailWithoutARequest()
    {
        QFETCH(QString, link);
        QVERIFY_THROWS_EXCEPTION(HttpException, runTask(m_fetcher->fetchImage(link)));
        // The log starts out empty because init() fills the server directly and not over HTTP, so
        // a single entry would mean that the link was tried.
        QVERIFY(m_a->server->requestLog().isEmpty());
    }

    void providerServesImagesByLink()
    {
        AuthorizedImageProvider provider(m_fetcher);
        // The id is one path component of an image source, so the slashes and colon of the link
        // are percent-encoded and the provider has to decode them.
        const QString id = QString::fromLatin1(QUrl::toPercentEncoding(m_a->url() + m_attachmentPath));
        // The caller owns the returned response, as it does the texture factory below. An invalid
        // size asks for the image at its natural size.
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize()));
        // The spy is attached before the event loop runs again, so a quick finish is not missed.
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait());
        QCOMPARE(response->errorString(), QString());
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        QCOMPARE(texture->image().size(), QSize(4, 3));
    }
};

QTEST_MAIN(TstAuthorizedFetcher)
#include "tst_authorized_fetcher.moc"
