#pragma once

#include "domain/common/entities/version_entry_entity.h"

#include <QList>
#include <QString>

// The version index as the updater reads it. The parts are small records
// that only ever travel inside the index, so they live together here.

// The index's "spec" record carries the index format's schema version.
// The index must have it (an index without one is malformed and rejected),
// but nothing here depends on the version, so the entity keeps no field.
struct SpecEntity {
    bool operator==(const SpecEntity&) const = default;
};

struct MinVersionEntity {
    QString minShortStable;
    QString minShortDev;

    bool operator==(const MinVersionEntity&) const = default;
};

struct UpdatePolicyEntity {
    MinVersionEntity minVersion;

    bool operator==(const UpdatePolicyEntity&) const = default;
};

struct PolicyEntity {
    UpdatePolicyEntity update;

    bool operator==(const PolicyEntity&) const = default;
};

struct ReleaseChannelEntity {
    QString version;
    QString shortVersion;

    bool operator==(const ReleaseChannelEntity&) const = default;
};

struct LatestEntity {
    ReleaseChannelEntity stable;
    ReleaseChannelEntity dev;

    bool operator==(const LatestEntity&) const = default;
};

struct VersionsEntity {
    QList<VersionEntryEntity> stable;
    QList<VersionEntryEntity> dev;

    bool operator==(const VersionsEntity&) const = default;
};

struct VersionConfigEntity {
    SpecEntity spec;
    PolicyEntity policy;
    LatestEntity latest;
    VersionsEntity versions;
    // SHA-256 of the index bytes as received, 64 lower-case hex digits.
    QString indexSha256;
    // The detached signature verified against the update host's key.
    bool isSigned = false;

    // The same index with another digest (the signature mark kept).
    VersionConfigEntity copyWith(QString digest) const
    {
        VersionConfigEntity copy = *this;
        copy.indexSha256 = std::move(digest);
        return copy;
    }

    bool operator==(const VersionConfigEntity&) const = default;
};
