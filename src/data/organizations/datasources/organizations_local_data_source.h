#pragma once

#include "data/organizations/dto/organization_dto.h"
#include "data/organizations/dto/organization_request_dto.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <memory>
#include <optional>

class OrganizationsDao;
class OrganizationsWatch;

// The organizations table as wire records.
class OrganizationsLocalDataSource {
public:
    explicit OrganizationsLocalDataSource(std::shared_ptr<OrganizationsDao> dao);
    virtual ~OrganizationsLocalDataSource() = default;

    // The live query of the rows; OrganizationDto::fromRow turns each row into a record.
    virtual std::unique_ptr<OrganizationsWatch> watchOrganizations();
    virtual QCoro::Task<QList<OrganizationDto>> getAllOrganizations();
    // StateError "Organization not found" when no row has the id.
    virtual QCoro::Task<OrganizationDto> getOrganizationById(qint64 id);
    // The record of the stored id with the request's fields as given (base
    // URL unchanged), no meeting URL and no limits.
    virtual QCoro::Task<OrganizationDto> addOrganization(OrganizationRequestDto request);
    virtual QCoro::Task<void> removeOrganization(qint64 id);
    virtual QCoro::Task<void> updateMeetingUrl(std::optional<QString> meetingUrl, qint64 organizationId);
    virtual QCoro::Task<void> updateStreamSettings(qint64 organizationId, std::optional<qint64> maxStreamNameLength,
                                                   std::optional<qint64> maxStreamDescriptionLength);

private:
    std::shared_ptr<OrganizationsDao> m_dao;
};
