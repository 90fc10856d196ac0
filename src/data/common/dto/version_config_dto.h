#pragma once

#include "core/utils/json_reader.h"
#include "domain/common/entities/version_config_entity.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Wire records of the version index. Every key is required with the type
// shown in the readers except an entry's "win" (absent or null) and a
// platform's "sha256" and "size"; unknown keys are ignored. The records nest only
// inside the index, so they are declared together.

struct PlatformDto {
    QString url;
    std::optional<QString> sha256;
    std::optional<qint64> size;

    static PlatformDto fromJson(const JsonReader& reader);
    PlatformEntity toEntity() const;
};

struct VersionEntryDto {
    QString version;
    QString shortVersion;
    PlatformDto linuxPlatform;
    std::optional<PlatformDto> win;

    static VersionEntryDto fromJson(const JsonReader& reader);
    VersionEntryEntity toEntity() const;
};

struct ReleaseChannelDto {
    QString version;
    QString shortVersion;
    PlatformDto linuxPlatform;

    static ReleaseChannelDto fromJson(const JsonReader& reader);
    ReleaseChannelEntity toEntity() const;
};

struct MinVersionDto {
    QString minStable;
    QString minShortStable;
    QString minDev;
    QString minShortDev;

    static MinVersionDto fromJson(const JsonReader& reader);
    MinVersionEntity toEntity() const;
};

struct UpdatePolicyDto {
    MinVersionDto minVersion;

    static UpdatePolicyDto fromJson(const JsonReader& reader);
    UpdatePolicyEntity toEntity() const;
};

struct PolicyDto {
    UpdatePolicyDto update;

    static PolicyDto fromJson(const JsonReader& reader);
    PolicyEntity toEntity() const;
};

struct SpecDto {
    QString schemaVersion;

    static SpecDto fromJson(const JsonReader& reader);
    SpecEntity toEntity() const { return {}; }
};

struct LatestDto {
    ReleaseChannelDto stable;
    ReleaseChannelDto dev;

    static LatestDto fromJson(const JsonReader& reader);
    LatestEntity toEntity() const;
};

struct VersionsDto {
    QList<VersionEntryDto> stable;
    QList<VersionEntryDto> dev;

    static VersionsDto fromJson(const JsonReader& reader);
    VersionsEntity toEntity() const;
};

struct VersionConfigDto {
    SpecDto spec;
    PolicyDto policy;
    LatestDto latest;
    VersionsDto versions;

    static VersionConfigDto fromJson(const QJsonObject& json);
    // Strict UTF-8, a JSON object at the top; anything else raises WireFormatError.
    static VersionConfigDto fromBytes(const QByteArray& body);
    // The digest is left empty: the caller knows the bytes.
    VersionConfigEntity toEntity() const;
};
