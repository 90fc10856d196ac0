/*
 * Reads one service of the catalogue from JSON and converts it into the entity used by the domain.
 */
#include "data/corvane/dto/corvane_service_dto.h"

#include "core/utils/json_reader.h"
#include "domain/corvane/entities/corvane_service_entity.h"

CorvaneServiceDto CorvaneServiceDto::fromJson(const JsonReader& reader)
{
    CorvaneServiceDto dto;
    dto.uuid = reader.requireString(QStringLiteral("uuid"));
    dto.name = reader.requireString(QStringLiteral("name"));
    dto.description = reader.requireString(QStringLiteral("description"));
    dto.serviceUrl = reader.requireString(QStringLiteral("service_url"));
    dto.icon = reader.requireString(QStringLiteral("icon"));
    return dto;
}

CorvaneServiceEntity CorvaneServiceDto::toEntity() const
{
    // The values are matched by position, so their order must follow the entity's members.
    return CorvaneServiceEntity{name, description, serviceUrl, icon};
}
