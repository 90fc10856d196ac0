/*
 * Joins the two data sources behind the domain interface: stored organizations come from the local
 * one, a server's settings from the remote one. Records and replies are converted to entities
 * here, so callers never see the data layer's types. Each coroutine works on a local copy of the
 * source pointer, which keeps that source alive if the repository is destroyed during the wait.
 */
#include "data/organizations/repositories_impl/organizations_repository_impl.h"

#include "data/organizations/dao/organizations_watch.h"
#include "data/organizations/datasources/organizations_data_source.h"
#include "data/organizations/datasources/organizations_local_data_source.h"
#include "data/organizations/repositories_impl/organizations_watch_stream.h"

OrganizationsRepositoryImpl::OrganizationsRepositoryImpl(std::shared_ptr<OrganizationsLocalDataSource> local,
                                                         std::shared_ptr<OrganizationsDataSource> remote)
    : m_local(std::move(local)), m_remote(std::move(remote))
{
}

std::unique_ptr<OrganizationsStream> OrganizationsRepositoryImpl::watchOrganizations()
{
    // The stream takes ownership of the watch, and no query runs until the caller calls listen()
    // on it.
    return std::make_unique<OrganizationsWatchStream>(m_local->watchOrganizations());
}

QCoro::Task<QList<OrganizationEntity>> OrganizationsRepositoryImpl::getAllOrganizations()
{
    auto local = m_local;
    const QList<OrganizationDto> records = co_await local->getAllOrganizations();
    QList<OrganizationEntity> organizations;
    organizations.reserve(records.size());
    for (const OrganizationDto& record : records)
        organizations.append(record.toEntity());
    co_return organizations;
}

QCoro::Task<OrganizationEntity> OrganizationsRepositoryImpl::getOrganizationById(qint64 id)
{
    auto local = m_local;
    // A missing id arrives as the local source's StateError and passes through to the caller
    // unchanged.
    const OrganizationDto record = co_await local->getOrganizationById(id);
    co_return record.toEntity();
}

QCoro::Task<OrganizationEntity> OrganizationsRepositoryImpl::addOrganization(OrganizationRequestEntity request)
{
    auto local = m_local;
    OrganizationRequestDto dto = OrganizationRequestDto::fromEntity(request);
    const OrganizationDto record = co_await local->addOrganization(std::move(dto));
    co_return record.toEntity();
}

QCoro::Task<void> OrganizationsRepositoryImpl::removeOrganization(qint64 id)
{
    auto local = m_local;
    co_await local->removeOrganization(id);
}

QCoro::Task<ServerSettingsEntity> OrganizationsRepositoryImpl::getOrganizationSettings(QString baseUrl)
{
    auto remote = m_remote;
    // Nothing is stored by this call; the reply is only converted and returned.
    const ServerSettingsResponseDto reply = co_await remote->getOrganizationSettings(std::move(baseUrl));
    co_return reply.toEntity();
}

QCoro::Task<void> OrganizationsRepositoryImpl::updateMeetingUrl(std::optional<QString> meetingUrl, qint64 organizationId)
{
    auto local = m_local;
    co_await local->updateMeetingUrl(std::move(meetingUrl), organizationId);
}

QCoro::Task<void> OrganizationsRepositoryImpl::updateStreamSettings(std::optional<qint64> maxStreamDescriptionLength,
                                                                    std::optional<qint64> maxStreamNameLength,
                                                                    qint64 organizationId)
{
    auto local = m_local;
    // The order changes here: this method takes the description limit first and the id last, the
    // local source takes the id first and then the name limit. Both limits have the same type, so
    // the compiler would not notice a mix-up.
    co_await local->updateStreamSettings(organizationId, maxStreamNameLength, maxStreamDescriptionLength);
}
