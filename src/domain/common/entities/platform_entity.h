#pragma once

#include <QString>
#include <optional>

// One platform's download of a build: the URL of its zip bundle and, when
// the index publishes one, the bundle's SHA-256 (lower-case hex).
struct PlatformEntity {
    QString url;
    std::optional<QString> sha256;

    bool operator==(const PlatformEntity&) const = default;
};
