/*
 * Maps a stored row to a record, and a record to the entity used outside the data layer.
 */
#include "data/organizations/dto/organization_dto.h"

#include "data/organizations/tables/organization.h"

OrganizationDto OrganizationDto::fromRow(const Organization& row)
{
    // Values are matched by position, and both limits share a type, so swapping them would still
    // compile.
    return {row.id,           row.name,       row.icon,
            row.baseUrl,      row.unreadMessages, row.meetingUrl,
            row.maxStreamNameLength, row.maxStreamDescriptionLength};
}

OrganizationEntity OrganizationDto::toEntity() const
{
    QString url = baseUrl;
    if (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return {id, name, icon, url, unreadMessages, meetingUrl, maxStreamNameLength, maxStreamDescriptionLength};
}
