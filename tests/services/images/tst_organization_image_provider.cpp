/*
 * Checks how icons are fetched over HTTP: which organization owns an image address, which
 * credentials travel with a request, how far a large image is scaled down, and what a failed load
 * reports. The network tests talk to ImageServer objects on loopback ports, so two servers in one
 * test are two different origins. Such a test sets the server's body, builds a provider from
 * sources(), sends an address through fetch(), then reads the decoded image, the error text or the
 * recorded request head. Token storage and client factory are made once in initTestCase and shared
 * by all tests, so a saved token outlives its test.
 */
#include "services/images/organization_image_provider.h"

#include "core/logger/app_logger.h"
#include "services/real_time/per_organization_http_client_factory.h"
#include "services/token_storage/secure_token_storage.h"
#include "support/memory_secure_store.h"
#include "support/task_helpers.h"

#include <QBuffer>
#include <QImage>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A loopback server that answers every request with `body` and keeps the
// request heads it received.
class ImageServer : public QObject {
public:
    QByteArray body;
    QByteArray status = "200 OK";
    QList<QByteArray> heads;

    ImageServer()
    {
        // No port is given, so the system picks a free one; origin() reads it back, and several
        // servers can run side by side.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // drained.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The buffer belongs to the server, not to the socket: requests must come one
                    // after another, or their heads would mix.
                    m_pending += socket->readAll();
                    // A head can arrive in pieces; nothing is answered before the blank line that
                    // ends it.
                    if (!m_pending.contains("\r\n\r\n"))
                        return;
                    heads.append(m_pending);
                    m_pending.clear();
                    // Status and body are read at answer time, so a test may set them after
                    // construction. The type stays image/png even when the body is HTML or JSON.
                    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // The socket closes only after the written bytes are sent, so the answer is
                    // not cut off.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // The value of a header of the last request, "" when absent.
    QByteArray lastHeader(const QByteArray& name) const
    {
        // Needs at least one recorded request, since last() must not be called on an empty list.
        // Splitting at the line feed leaves a carriage return, which trimmed() removes.
        for (const QByteArray& line : heads.last().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

private:
    QTcpServer m_server;
    QByteArray m_pending;
};

// Encodes a plain red picture in memory; the tests compare only its size after decoding.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Organization icons: credentials go only to the organization whose origin
// the image is on; everything else loads plainly; failures are errors.
class TstOrganizationImageProvider : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<TokenStorage> m_tokens;
    std::shared_ptr<PerOrganizationHttpClientFactory> m_factory;

    // The list is copied into the callback, while clientFor keeps a pointer to this test object
    // and must not outlive it. An empty list means that no organization owns any address.
    OrganizationImageSources sources(const QStringList& baseUrls)
    {
        OrganizationImageSources s;
        s.organizationBaseUrls = [baseUrls] { return baseUrls; };
        s.clientFor = [this](const QString& baseUrl) { return m_factory->build(baseUrl, m_tokens); };
        return s;
    }

    // Asks the provider for `url` and waits for its answer.
    std::unique_ptr<QQuickImageResponse> fetch(OrganizationImageProvider& provider, const QString& url,
                                               QSize requestedSize = {})
    {
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(
            QString::fromUtf8(QUrl::toPercentEncoding(url)), requestedSize));
        // The spy is attached after the request has begun, so finished must come later from the
        // event loop. A signal sent inside requestImageResponse would be missed and the wait would
        // run its full five seconds.
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        // QVERIFY leaves with a bare return, which a function returning a value can't contain, so
        // a lambda takes it. After a timeout the response is still returned and the calling test
        // goes on.
        [&] { QVERIFY(finished.wait(5000)); }();
        return response;
    }

    // The caller owns the texture factory, hence the unique_ptr. A response without one gives a
    // null image, which failuresAreErrors accepts as "no picture".
    static QImage imageOf(QQuickImageResponse& response)
    {
        std::unique_ptr<QQuickTextureFactory> factory(response.textureFactory());
        return factory ? factory->image() : QImage();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_tokens = std::make_shared<SecureTokenStorage>(std::make_shared<MemorySecureStore>());
        m_factory = std::make_shared<PerOrganizationHttpClientFactory>(std::make_shared<AppLogger>());
    }

    void sameOrigin_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("owner");
        const QStringList bases{"https://a.example.org/", " https://b.example.org:8443/realm "};
        QTest::newRow("own host") << "https://a.example.org/icon.png" << "https://a.example.org/";
        QTest::newRow("explicit default port") << "https://a.example.org:443/i.png" << "https://a.example.org/";
        QTest::newRow("host letter case") << "https://A.Example.org/i.png" << "https://a.example.org/";
        // The base has blanks around it and a path. The answer is the trimmed base, and the image
        // counts as owned although /x.png lies outside /realm: only scheme, host and port decide.
        QTest::newRow("own port") << "https://b.example.org:8443/x.png" << "https://b.example.org:8443/realm";
        // Without a port https means 443, which is not 8443.
        QTest::newRow("other port") << "https://b.example.org/x.png" << "";
        QTest::newRow("other scheme") << "http://a.example.org/i.png" << "";
        QTest::newRow("sub-domain") << "https://cdn.a.example.org/i.png" << "";
        // The organization's host is only the beginning of this one; a prefix comparison would
        // wrongly match.
        QTest::newRow("look-alike host") << "https://a.example.org.evil.test/i.png" << "";
    }

    void sameOrigin()
    {
        QFETCH(QString, url);
        QFETCH(QString, owner);
        const QStringList bases{"https://a.example.org/", " https://b.example.org:8443/realm "};
        const auto found = OrganizationImageProvider::owningOrganization(QUrl(url), bases);
        // No owner becomes an empty string, which is how the data rows write it.
        QCOMPARE(found.value_or(QString()), owner);
    }

    void credentialsOnlyForTheirOrigin()
    {
        ImageServer own;
        ImageServer other;
        own.body = other.body = pngBytes(QSize(8, 6));
        // The token is stored under the server's own origin, port included, and must be there
        // before the first fetch.
        runTask(m_tokens->saveToken(own.origin(), QStringLiteral("me@example.org"), QStringLiteral("key1")));
        OrganizationImageProvider provider(sources({own.origin()}));

        auto ownReply = fetch(provider, own.origin() + QStringLiteral("/user_avatars/realm/icon.png"));
        QCOMPARE(imageOf(*ownReply).size(), QSize(8, 6));
        // Basic authentication is the base64 form of "email:key".
        QCOMPARE(own.lastHeader("Authorization"), "Basic " + QByteArray("me@example.org:key1").toBase64());

        auto otherReply = fetch(provider, other.origin() + QStringLiteral("/icon.png"));
        QCOMPARE(imageOf(*otherReply).size(), QSize(8, 6));
        QVERIFY(other.lastHeader("Authorization").isEmpty());
        QVERIFY(other.lastHeader("Cookie").isEmpty());
    }

    // A view asks for the size it shows: a larger image is made smaller to
    // cover it, a smaller one is kept as it is.
    void decodesNoLargerThanAsked_data()
    {
        QTest::addColumn<QSize>("served");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("larger") << QSize(96, 96) << QSize(64, 64) << QSize(64, 64);
        // The scale is the larger of 64/240 and 64/120, so the height becomes 64 and the width 240
        // * 64 / 120 = 128. The smaller factor would give 64x32 and leave part of the square
        // empty.
        QTest::newRow("wider, covers") << QSize(240, 120) << QSize(64, 64) << QSize(128, 64);
        QTest::newRow("smaller") << QSize(40, 40) << QSize(64, 64) << QSize(40, 40);
        // Covering 64x64 would need a factor of 64/40 = 1.6, which enlarges, so the image keeps
        // its size.
        QTest::newRow("larger in one side") << QSize(96, 40) << QSize(64, 64) << QSize(96, 40);
        // A default QSize is invalid (-1 by -1) and stands for no limit.
        QTest::newRow("no size asked") << QSize(96, 96) << QSize() << QSize(96, 96);
    }

    void decodesNoLargerThanAsked()
    {
        QFETCH(QSize, served);
        QFETCH(QSize, requested);
        QFETCH(QSize, decoded);
        ImageServer server;
        server.body = pngBytes(served);
        OrganizationImageProvider provider(sources({}));
        auto reply = fetch(provider, server.origin() + QStringLiteral("/avatar/7"), requested);
        QCOMPARE(imageOf(*reply).size(), decoded);
    }

    void failuresAreErrors_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        // The status is a success here, so the error has to come from the content.
        QTest::newRow("not an image") << QByteArray("200 OK") << QByteArray("<html>login</html>");
        QTest::newRow("server error") << QByteArray("500 Internal Server Error") << QByteArray("{}");
    }

    void failuresAreErrors()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        ImageServer server;
        server.status = status;
        server.body = body;
        OrganizationImageProvider provider(sources({}));
        auto reply = fetch(provider, server.origin() + QStringLiteral("/icon.png"));
        QVERIFY(!reply->errorString().isEmpty());
        QVERIFY(imageOf(*reply).isNull());
    }

    void nonWebLinksAreRefused()
    {
        OrganizationImageProvider provider(sources({}));
        // No server takes part, yet the response must still emit finished, or fetch() would time
        // out.
        auto reply = fetch(provider, QStringLiteral("file:///etc/passwd"));
        QVERIFY(!reply->errorString().isEmpty());
    }
};

// A GUI application object is wanted here, as the tests work with images and texture factories.
QTEST_MAIN(TstOrganizationImageProvider)
#include "tst_organization_image_provider.moc"
