/*
 * Parses the version index into nested DTOs and maps them to domain entities. fromBytes decodes
 * and parses the body, then VersionConfigDto::fromJson hands each child object to the fromJson of
 * its section, and toEntity descends the same tree. Several sections carry more than the entities
 * keep, so some values are required on input and then dropped.
 */
#include "data/common/dto/version_config_dto.h"

#include "core/utils/strict_utf8.h"

namespace {

QList<VersionEntryEntity> entities(const QList<VersionEntryDto>& entries)
{
    QList<VersionEntryEntity> result;
    result.reserve(entries.size());
    for (const VersionEntryDto& entry : entries)
        result.append(entry.toEntity());
    return result;
}

} // namespace

PlatformDto PlatformDto::fromJson(const JsonReader& reader)
{
    // Only "url" is required; "sha256" and "size" are passed to the entity as read, absent or not.
    return {reader.requireString(QStringLiteral("url")), reader.optionalString(QStringLiteral("sha256")),
            reader.optionalInt(QStringLiteral("size"))};
}

PlatformEntity PlatformDto::toEntity() const
{
    return {url, sha256, size};
}

VersionEntryDto VersionEntryDto::fromJson(const JsonReader& reader)
{
    VersionEntryDto dto;
    dto.version = reader.requireString(QStringLiteral("version"));
    dto.shortVersion = reader.requireString(QStringLiteral("short_version"));
    dto.linuxPlatform = PlatformDto::fromJson(reader.child(QStringLiteral("linux")));
    // Tested before child() so that an entry without "win" leaves dto.win unset; "linux" is read
    // without such a test.
    if (reader.optionalObject(QStringLiteral("win")))
        dto.win = PlatformDto::fromJson(reader.child(QStringLiteral("win")));
    return dto;
}

VersionEntryEntity VersionEntryDto::toEntity() const
{
    // The nullopt holds the place of win, which is filled below only when the DTO has it.
    VersionEntryEntity entity{version, shortVersion, std::nullopt, linuxPlatform.toEntity()};
    if (win)
        entity.win = win->toEntity();
    return entity;
}

ReleaseChannelDto ReleaseChannelDto::fromJson(const JsonReader& reader)
{
    return {reader.requireString(QStringLiteral("version")), reader.requireString(QStringLiteral("short_version")),
            PlatformDto::fromJson(reader.child(QStringLiteral("linux")))};
}

ReleaseChannelEntity ReleaseChannelDto::toEntity() const
{
    // The Linux platform is read by fromJson but not passed on.
    return {version, shortVersion};
}

MinVersionDto MinVersionDto::fromJson(const JsonReader& reader)
{
    // All four are strings filled by position, so a swapped pair would compile unnoticed.
    return {reader.requireString(QStringLiteral("min_stable")), reader.requireString(QStringLiteral("min_short_stable")),
            reader.requireString(QStringLiteral("min_dev")), reader.requireString(QStringLiteral("min_short_dev"))};
}

MinVersionEntity MinVersionDto::toEntity() const
{
    // Only the short forms go on, stable first; the full minimum versions are dropped.
    return {minShortStable, minShortDev};
}

UpdatePolicyDto UpdatePolicyDto::fromJson(const JsonReader& reader)
{
    return {MinVersionDto::fromJson(reader.child(QStringLiteral("min_version")))};
}

UpdatePolicyEntity UpdatePolicyDto::toEntity() const
{
    return {minVersion.toEntity()};
}

PolicyDto PolicyDto::fromJson(const JsonReader& reader)
{
    return {UpdatePolicyDto::fromJson(reader.child(QStringLiteral("update")))};
}

PolicyEntity PolicyDto::toEntity() const
{
    return {update.toEntity()};
}

SpecDto SpecDto::fromJson(const JsonReader& reader)
{
    return {reader.requireString(QStringLiteral("schema_version"))};
}

LatestDto LatestDto::fromJson(const JsonReader& reader)
{
    return {ReleaseChannelDto::fromJson(reader.child(QStringLiteral("stable"))),
            ReleaseChannelDto::fromJson(reader.child(QStringLiteral("dev")))};
}

LatestEntity LatestDto::toEntity() const
{
    return {stable.toEntity(), dev.toEntity()};
}

VersionsDto VersionsDto::fromJson(const JsonReader& reader)
{
    // Both lists use the same element reader, so stable and dev entries share one format.
    const std::function<VersionEntryDto(const JsonReader&)> read = &VersionEntryDto::fromJson;
    return {reader.requireObjectList<VersionEntryDto>(QStringLiteral("stable"), read),
            reader.requireObjectList<VersionEntryDto>(QStringLiteral("dev"), read)};
}

VersionsEntity VersionsDto::toEntity() const
{
    return {entities(stable), entities(dev)};
}

VersionConfigDto VersionConfigDto::fromJson(const QJsonObject& json)
{
    const JsonReader reader(json);
    // Braced initializers run left to right, so the first faulty section in this order is the one
    // reported.
    return {SpecDto::fromJson(reader.child(QStringLiteral("spec"))),
            PolicyDto::fromJson(reader.child(QStringLiteral("policy"))),
            LatestDto::fromJson(reader.child(QStringLiteral("latest"))),
            VersionsDto::fromJson(reader.child(QStringLiteral("versions")))};
}

VersionConfigDto VersionConfigDto::fromBytes(const QByteArray& body)
{
    // Decoded strictly first: Qt's parser would accept some malformed bytes.
    const QString text = decodeStrictUtf8(body, QStringLiteral("version index"));
    // parseObject takes bytes, so the checked text is encoded back to UTF-8.
    return fromJson(JsonReader::parseObject(text.toUtf8()));
}

VersionConfigEntity VersionConfigDto::toEntity() const
{
    // The last two values do not come from the index; they start as an empty string and false.
    return {spec.toEntity(), policy.toEntity(), latest.toEntity(), versions.toEntity(), QString(), false};
}
