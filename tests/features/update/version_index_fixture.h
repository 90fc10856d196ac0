#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// A complete version index for the updater's tests: latest stable 1.4.0,
// dev 1.5.0, minimum 1.0.0 (dev 1.1.0); versions.stable holds "1.4.0" with a
// "win" and a "linux" download at `bundleUrl`.
QJsonObject versionIndex(const QString& bundleUrl = QStringLiteral("https://updates.example/b.zip"));
// With `bundle`, both downloads carry its "sha256" and "size".
QJsonObject versionEntry(const QString& version, const QString& bundleUrl, const QByteArray& bundle = {});
QByteArray indexBytes(const QJsonObject& index);
// "<digits>  halvory-index.json\n" for those bytes.
QByteArray checksumFileFor(const QByteArray& bytes);
