/*
 * Plays the download server for program updates: it builds and signs a version index and serves
 * it, its side files and the bundles, on demand in deliberately broken ways. One UpdateHost per
 * DevServer holds the state, and both the tests and the route handlers reach it through of().
 * publishIndex fills the index, checksum and signature together; offerBundle adds a bundle and
 * publishes a matching index. Each route looks up its bytes at request time and passes them to
 * serve, which applies a redirect first, then the 404, then the chosen kind of delivery.
 */
#include "devserver/endpoints/update_host.h"

#include "devserver/dev_router.h"
#include "devserver/dev_server.h"
#include "crypto/ed25519.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace devserver {

namespace {

// Gives the first half of its bytes, then nothing more, never ending.
class StallingDevice : public QIODevice {
public:
    // Opened at once, since reads on a QIODevice that is not open fail.
    explicit StallingDevice(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // The end is never reported, so a reader keeps waiting for the second half instead of
    // finishing the reply.
    bool atEnd() const override { return false; }

protected:
    // Returns 0 once the half is used up, meaning no data for now, where -1 would signal an end or
    // an error. With 11 bytes the half is 5, so calls with a maxSize of 4 return 4, 1 and then 0.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin(maxSize, m_bytes.size() / 2 - m_offset);
        if (count <= 0)
            return 0;
        memcpy(data, m_bytes.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
};

// Here `name` is the path below "/corvane_halvory/", the key used by both the redirects and the
// deliveries.
void serve(const ExchangePtr& exchange, const QString& name, const QByteArray& bytes, const QByteArray& contentType)
{
    const UpdateHost& host = UpdateHost::of(exchange->server());
    // Tested before the bytes, so a redirect also works for a file that was never published.
    if (host.redirects.contains(name)) {
        Response moved = Response::text(302, {});
        moved.setHeader("Location", host.redirects.value(name));
        exchange->respond(moved);
        return;
    }
    // Null means unpublished; a file published with empty but non-null bytes is still answered
    // with 200.
    if (bytes.isNull()) {
        exchange->respond(Response::text(404, "Not found"));
        return;
    }
    Response response = Response::text(200, bytes, contentType);
    switch (host.deliveries.value(name, UpdateHost::Delivery::Normal)) {
    case UpdateHost::Delivery::Normal:
        break;
    case UpdateHost::Delivery::NoContentLength:
        response.closeDelimited = true;
        break;
    case UpdateHost::Delivery::StallHalfway:
    case UpdateHost::Delivery::StallHalfwayNoContentLength:
        // Both stalling kinds share this code and differ only in whether the length is announced.
        // The full size is set although the device hands out half of it, so the client goes on
        // expecting the rest.
        response.closeDelimited = host.deliveries.value(name) == UpdateHost::Delivery::StallHalfwayNoContentLength;
        response.body.clear();
        response.bodyDevice = std::make_shared<StallingDevice>(bytes);
        response.bodyLength = bytes.size();
        break;
    case UpdateHost::Delivery::CutHalfway: {
        auto half = std::make_shared<QBuffer>();
        // The data must be set before the buffer is opened, because QBuffer ignores setData while
        // open. Unlike the stalling device, this one does reach its end: of 10 bytes announced, 5
        // are sent.
        half->setData(bytes.left(bytes.size() / 2));
        half->open(QIODevice::ReadOnly);
        response.body.clear();
        response.bodyDevice = half;
        response.bodyLength = bytes.size();
        break;
    }
    }
    exchange->respond(response);
}

// The digest and the size are left out unless given. The default of -1 lets a real size of 0 still
// be written.
QJsonObject platform(const QString& url, const QString& sha256 = {}, qint64 size = -1)
{
    QJsonObject object{{QStringLiteral("url"), url}};
    if (!sha256.isEmpty())
        object.insert(QStringLiteral("sha256"), sha256);
    if (size >= 0)
        object.insert(QStringLiteral("size"), size);
    return object;
}

// One version serves as the minimum for stable and dev, in the long and the short form alike.
QJsonObject minimumVersions(const QString& version)
{
    return QJsonObject{{QStringLiteral("min_stable"), version},
                       {QStringLiteral("min_short_stable"), version},
                       {QStringLiteral("min_dev"), version},
                       {QStringLiteral("min_short_dev"), version}};
}

// The short version equals the full one, and the win entry appears only when a platform is passed.
QJsonObject build(const QString& version, const QJsonObject& linux, const std::optional<QJsonObject>& win = {})
{
    QJsonObject object{{QStringLiteral("version"), version},
                       {QStringLiteral("short_version"), version},
                       {QStringLiteral("linux"), linux}};
    if (win)
        object.insert(QStringLiteral("win"), *win);
    return object;
}

// Both channels share the same latest build, while their version lists are passed separately. The
// returned bytes are what gets hashed and signed, so they must be served exactly as they are,
// indentation included.
QByteArray indexOf(const QString& minimum, const QJsonObject& latest, const QJsonArray& stable, const QJsonArray& dev)
{
    const QJsonObject index{
        {QStringLiteral("spec"), QJsonObject{{QStringLiteral("schema_version"), QStringLiteral("1")}}},
        {QStringLiteral("policy"),
         QJsonObject{{QStringLiteral("update"), QJsonObject{{QStringLiteral("min_version"), minimumVersions(minimum)}}}}},
        {QStringLiteral("latest"), QJsonObject{{QStringLiteral("stable"), latest}, {QStringLiteral("dev"), latest}}},
        {QStringLiteral("versions"), QJsonObject{{QStringLiteral("stable"), stable}, {QStringLiteral("dev"), dev}}},
    };
    return QJsonDocument(index).toJson(QJsonDocument::Indented);
}

} // namespace

// The first call creates the host as a child of the server, which owns and deletes it; later calls
// for that server find the same one, so settings made by a test are seen by the handlers.
UpdateHost& UpdateHost::of(DevServer& server)
{
    if (auto* existing = server.findChild<UpdateHost*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new UpdateHost(&server);
}

// Each host has its own key pair, so a signature made by one host does not verify with the public
// key of another.
UpdateHost::UpdateHost(QObject* parent) : QObject(parent)
{
    const Ed25519::KeyPair pair = Ed25519::generate();
    m_privateKey = pair.privateKey;
    m_publicKey = pair.publicKey;
}

// Sets all three files from the same bytes. Assigning `index` directly leaves the other two
// describing the earlier content. The checksum line has the sha256sum layout: digest, two spaces,
// file name.
void UpdateHost::publishIndex(const QByteArray& bytes)
{
    index = bytes;
    checksum = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  halvory-index.json\n";
    signature = signatureFileFor(bytes);
}

// Signs the bytes themselves, not their digest. The 64 signature bytes become 88 Base64 characters
// plus a newline.
QByteArray UpdateHost::signatureFileFor(const QByteArray& bytes) const
{
    return Ed25519::sign(m_privateKey, bytes).toBase64() + '\n';
}

// Only builds the index; the caller still has to publish it. The listed stable build has linux and
// win entries, the latest one linux alone, and the dev list stays empty.
QByteArray demoVersionIndex(const QString& version, const QString& serverUrl)
{
    const QString bundle = serverUrl + QStringLiteral("/corvane_halvory/bundles/halvory-") + version;
    const QJsonObject linux = platform(bundle + QStringLiteral("-linux.zip"));
    const QJsonObject only = build(version, linux, platform(bundle + QStringLiteral("-win.zip")));
    return indexOf(version, build(version, linux), QJsonArray{only}, QJsonArray{});
}

// Counts up the last part without carrying over: "0.1.9" becomes "0.1.10". Splitting yields at
// least one part, so last() is valid even without a dot.
QString nextVersion(const QString& version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    parts.last() = QString::number(parts.last().toLongLong() + 1);
    return parts.join(QLatin1Char('.'));
}

void offerBundle(UpdateHost& host, const QString& version, const QString& serverUrl, const QByteArray& bundle)
{
    const QString next = nextVersion(version);
    const QString name = QStringLiteral("halvory-") + next + QStringLiteral("-linux.zip");
    // The map is keyed by the bare file name; only redirects and deliveries use the "bundles/"
    // prefix.
    host.bundles.insert(name, bundle);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bundle, QCryptographicHash::Sha256).toHex());
    const QString current = serverUrl + QStringLiteral("/corvane_halvory/bundles/halvory-") + version + QStringLiteral("-linux.zip");
    const QJsonObject offered =
        build(next, platform(serverUrl + QStringLiteral("/corvane_halvory/bundles/") + name, digest, bundle.size()));
    const QJsonArray builds{offered, build(version, platform(current))};
    // The minimum stays at the current version, so the update is offered but not forced. The
    // offered build comes first in the list.
    host.publishIndex(indexOf(version, offered, builds, builds));
}
void addUpdateHostEndpoints(Router& router)
{
    // The host is looked up inside the handler, on each request, so an index published after the
    // routes were added is still served.
    router.add("GET", QStringLiteral("/corvane_halvory/halvory-index.json"), Access::Public,
               [](const ExchangePtr& exchange) {
                   serve(exchange, QStringLiteral("halvory-index.json"), UpdateHost::of(exchange->server()).index,
                         "application/json");
               },
               Mount::Root);
    router.add("GET", QStringLiteral("/corvane_halvory/halvory-index.json.sha256"), Access::Public,
               [](const ExchangePtr& exchange) {
                   serve(exchange, QStringLiteral("halvory-index.json.sha256"),
                         UpdateHost::of(exchange->server()).checksum, "text/plain");
               },
               Mount::Root);
    router.add("GET", QStringLiteral("/corvane_halvory/halvory-index.json.sig"), Access::Public,
               [](const ExchangePtr& exchange) {
                   serve(exchange, QStringLiteral("halvory-index.json.sig"),
                         UpdateHost::of(exchange->server()).signature, "text/plain");
               },
               Mount::Root);
    router.add("GET", QStringLiteral("/corvane_halvory/bundles/{name}"), Access::Public,
               [](const ExchangePtr& exchange) {
                   // An unknown name yields a null byte array, which serve turns into a 404.
                   const QString name = exchange->request().pathParameters.value(QStringLiteral("name"));
                   serve(exchange, QStringLiteral("bundles/") + name, UpdateHost::of(exchange->server()).bundles.value(name),
                         "application/zip");
               },
               Mount::Root);
}

} // namespace devserver
