#pragma once

#include "domain/common/entities/platform_entity.h"

#include <QString>
#include <optional>

// One build offered in a release channel. `version` is its display text and
// identity; `shortVersion` the dotted integer version. `win` is absent when
// the index has no Windows download for it.
struct VersionEntryEntity {
    QString version;
    QString shortVersion;
    std::optional<PlatformEntity> win;
    PlatformEntity linuxPlatform;

    bool operator==(const VersionEntryEntity&) const = default;
};
