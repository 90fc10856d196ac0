#pragma once

#include "domain/organizations/entities/organization_request_entity.h"

// An organization to add, on its way to the table.
struct OrganizationRequestDto {
    QString name;
    QString icon;
    QString baseUrl;
    OrderedIdSet unreadMessages;

    static OrganizationRequestDto fromEntity(const OrganizationRequestEntity& request)
    {
        return {request.name, request.icon, request.baseUrl, request.unreadMessages};
    }

    bool operator==(const OrganizationRequestDto&) const = default;
};
