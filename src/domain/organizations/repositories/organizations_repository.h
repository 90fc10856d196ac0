#pragma once

#include "domain/auth/entities/server_settings_entity.h"
#include "domain/organizations/entities/organization_entity.h"
#include "domain/organizations/entities/organization_request_entity.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

class OrganizationsStream;

// The stored organizations and the public settings of a server.
class OrganizationsRepository {
public:
    virtual ~OrganizationsRepository() = default;

    virtual std::unique_ptr<OrganizationsStream> watchOrganizations() = 0;
    virtual QCoro::Task<QList<OrganizationEntity>> getAllOrganizations() = 0;
    // Fails with "Organization not found" when no row has the id.
    virtual QCoro::Task<OrganizationEntity> getOrganizationById(qint64 id) = 0;
    // Inserts, or refreshes the row stored under the same base URL.
    virtual QCoro::Task<OrganizationEntity> addOrganization(OrganizationRequestEntity request) = 0;
    virtual QCoro::Task<void> removeOrganization(qint64 id) = 0;
    virtual QCoro::Task<ServerSettingsEntity> getOrganizationSettings(QString baseUrl) = 0;
    virtual QCoro::Task<void> updateMeetingUrl(std::optional<QString> meetingUrl, qint64 organizationId) = 0;
    virtual QCoro::Task<void> updateStreamSettings(std::optional<qint64> maxStreamDescriptionLength,
                                                   std::optional<qint64> maxStreamNameLength,
                                                   qint64 organizationId) = 0;
};
