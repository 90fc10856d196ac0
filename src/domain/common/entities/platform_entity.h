#pragma once

#include <QString>
#include <optional>

// One platform's download of a build: the URL of its zip bundle and, when
// the index publishes them, the bundle's SHA-256 (lower-case hex) and size
// in bytes. A build without a digest is never installed.
struct PlatformEntity {
    QString url;
    std::optional<QString> sha256;
    std::optional<qint64> size = std::nullopt;

    bool operator==(const PlatformEntity&) const = default;
};
