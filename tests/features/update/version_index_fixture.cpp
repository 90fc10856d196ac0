/*
 * Builds the JSON version index that the updater's tests publish, and the bytes and checksum file
 * that go with it. versionIndex() assembles the whole document from the small helpers, while
 * indexBytes() turns it into the exact bytes to serve. checksumFileFor() must be given those same
 * bytes, since another serialisation would have another digest.
 */
#include "version_index_fixture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject platform(const QString& url)
{
    return QJsonObject{{QStringLiteral("url"), url}};
}

// The "latest" entries carry a fixed Linux URL, so a caller's bundle URL does not appear in them.
QJsonObject channel(const QString& version)
{
    return QJsonObject{{QStringLiteral("version"), version},
                       {QStringLiteral("short_version"), version},
                       {QStringLiteral("linux"), platform(QStringLiteral("https://updates.example/l.zip"))}};
}

} // namespace

QJsonObject versionEntry(const QString& version, const QString& bundleUrl, const QByteArray& bundle)
{
    QJsonObject download = platform(bundleUrl);
    // Null and empty differ here: the default argument is null and leaves both fields out, while
    // an empty, non-null bundle gets a digest and a size of 0.
    if (!bundle.isNull()) {
        download.insert(QStringLiteral("sha256"),
                        QString::fromLatin1(QCryptographicHash::hash(bundle, QCryptographicHash::Sha256).toHex()));
        download.insert(QStringLiteral("size"), bundle.size());
    }
    return QJsonObject{{QStringLiteral("version"), version},
                       {QStringLiteral("short_version"), version},
                       {QStringLiteral("linux"), download},
                       {QStringLiteral("win"), download}};
}

// The given URL reaches just the 1.4.0 entry under versions.stable. versions.dev stays empty
// although latest.dev names 1.5.0.
QJsonObject versionIndex(const QString& bundleUrl)
{
    const QJsonObject minVersion{{QStringLiteral("min_stable"), QStringLiteral("1.0.0")},
                                 {QStringLiteral("min_short_stable"), QStringLiteral("1.0.0")},
                                 {QStringLiteral("min_dev"), QStringLiteral("1.1.0")},
                                 {QStringLiteral("min_short_dev"), QStringLiteral("1.1.0")}};
    return QJsonObject{
        {QStringLiteral("spec"), QJsonObject{{QStringLiteral("schema_version"), QStringLiteral("1")}}},
        {QStringLiteral("policy"),
         QJsonObject{{QStringLiteral("update"), QJsonObject{{QStringLiteral("min_version"), minVersion}}}}},
        {QStringLiteral("latest"), QJsonObject{{QStringLiteral("stable"), channel(QStringLiteral("1.4.0"))},
                                               {QStringLiteral("dev"), channel(QStringLiteral("1.5.0"))}}},
        {QStringLiteral("versions"),
         QJsonObject{{QStringLiteral("stable"), QJsonArray{versionEntry(QStringLiteral("1.4.0"), bundleUrl)}},
                     {QStringLiteral("dev"), QJsonArray{}}}},
    };
}

QByteArray indexBytes(const QJsonObject& index)
{
    return QJsonDocument(index).toJson(QJsonDocument::Indented);
}

QByteArray checksumFileFor(const QByteArray& bytes)
{
    // 64 lower-case hex digits, two spaces, the file name and a newline.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  halvory-index.json\n";
}
