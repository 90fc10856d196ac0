#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

class DevServer;

namespace devserver {

class Router;

// The maker's update host, served without credentials under
// "/corvane_halvory/": the version index, its ".sha256" checksum file, its
// ".sig" signature file (the Base64 of the Ed25519 signature of the index
// bytes, made with a test key generated when the host is created) and
// bundles under "bundles/<name>". Nothing is published until a test or the
// demo sets it; an unpublished file answers 404. Tests reach it with of(server)
// and can make a file's delivery go wrong the ways downloads do (the server's
// failNext, delayNext and dropNext work here too).
class UpdateHost : public QObject {
    Q_OBJECT
public:
    static UpdateHost& of(DevServer& server);
    explicit UpdateHost(QObject* parent = nullptr);

    // The index with a checksum file and a signature matching its bytes.
    void publishIndex(const QByteArray& index);
    // The signature file's text for those bytes, made with this host's key.
    QByteArray signatureFileFor(const QByteArray& bytes) const;
    // The public half of the signing key (32 raw bytes).
    QByteArray publicKey() const { return m_publicKey; }

    enum class Delivery {
        Normal,
        NoContentLength,  // the body ends when the connection closes
        StallHalfway,     // half the body, then silence on an open connection
        StallHalfwayNoContentLength,
        CutHalfway,       // the whole length announced, half the body, then the connection closes
    };

    QByteArray index;
    QByteArray checksum;
    QByteArray signature;
    QHash<QString, QByteArray> bundles;  // name -> zip bytes
    // By file name below "/corvane_halvory/" ("halvory-index.json", "bundles/x.zip").
    QHash<QString, Delivery> deliveries;
    QHash<QString, QByteArray> redirects;  // answered 302 with this Location

private:
    QByteArray m_privateKey;
    QByteArray m_publicKey;
};

// An index whose only build, the newest and the minimum are `version`:
// a program of that version finds nothing to install.
QByteArray demoVersionIndex(const QString& version, const QString& serverUrl);

// The version after `version`: its last part plus one ("0.1.0" -> "0.1.1").
QString nextVersion(const QString& version);

// Offers `bundle` as the build after `version` on both channels, with its
// digest and size, and publishes the index: a program of `version` sees an update it
// can install. The bundle is served as "bundles/halvory-<next>-linux.zip".
void offerBundle(UpdateHost& host, const QString& version, const QString& serverUrl, const QByteArray& bundle);

void addUpdateHostEndpoints(Router& router);

} // namespace devserver
