#pragma once

#include "domain/organizations/entities/organization_entity.h"

struct Organization;

// One stored organization between the table and the entity.
struct OrganizationDto {
    qint64 id = 0;
    QString name;
    QString icon;
    QString baseUrl;
    OrderedIdSet unreadMessages;
    std::optional<QString> meetingUrl;
    std::optional<qint64> maxStreamNameLength;
    std::optional<qint64> maxStreamDescriptionLength;

    static OrganizationDto fromRow(const Organization& row);
    // Copies every field; exactly one trailing "/" of the base URL is removed.
    OrganizationEntity toEntity() const;

    bool operator==(const OrganizationDto&) const = default;
};
