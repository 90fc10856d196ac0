/*
 * Implements the domain's organizations repository on top of a local and a remote data source,
 * converting what they return into entities.
 */
#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

class OrganizationsDataSource;
class OrganizationsLocalDataSource;

class OrganizationsRepositoryImpl : public OrganizationsRepository {
public:
    OrganizationsRepositoryImpl(std::shared_ptr<OrganizationsLocalDataSource> local,
                                std::shared_ptr<OrganizationsDataSource> remote);

    std::unique_ptr<OrganizationsStream> watchOrganizations() override;
    QCoro::Task<QList<OrganizationEntity>> getAllOrganizations() override;
    QCoro::Task<OrganizationEntity> getOrganizationById(qint64 id) override;
    QCoro::Task<OrganizationEntity> addOrganization(OrganizationRequestEntity request) override;
    QCoro::Task<void> removeOrganization(qint64 id) override;
    QCoro::Task<ServerSettingsEntity> getOrganizationSettings(QString baseUrl) override;
    QCoro::Task<void> updateMeetingUrl(std::optional<QString> meetingUrl, qint64 organizationId) override;
    /* The description limit comes before the name limit, the reverse of the order used by the data
       source and the table access object. */
    QCoro::Task<void> updateStreamSettings(std::optional<qint64> maxStreamDescriptionLength,
                                           std::optional<qint64> maxStreamNameLength, qint64 organizationId) override;

private:
    /* Shared rather than solely owned, because running coroutines hold copies that may outlive the
       repository. */
    std::shared_ptr<OrganizationsLocalDataSource> m_local;
    std::shared_ptr<OrganizationsDataSource> m_remote;
};
