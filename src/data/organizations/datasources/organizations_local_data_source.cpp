/*
 * Passes calls on to the table access object and turns the rows it returns into records. Each
 * coroutine first copies m_dao into a local, so the access object stays alive through the wait
 * even if this data source is destroyed meanwhile.
 */
#include "data/organizations/datasources/organizations_local_data_source.h"

#include "core/errors/state_error.h"
#include "data/organizations/dao/organizations_dao.h"
#include "data/organizations/dao/organizations_watch.h"

OrganizationsLocalDataSource::OrganizationsLocalDataSource(std::shared_ptr<OrganizationsDao> dao)
    : m_dao(std::move(dao))
{
}

std::unique_ptr<OrganizationsWatch> OrganizationsLocalDataSource::watchOrganizations()
{
    return m_dao->watchAllOrganizations();
}

QCoro::Task<QList<OrganizationDto>> OrganizationsLocalDataSource::getAllOrganizations()
{
    auto dao = m_dao;
    const QList<Organization> rows = co_await dao->getAllOrganizations();
    QList<OrganizationDto> records;
    records.reserve(rows.size());
    for (const Organization& row : rows)
        records.append(OrganizationDto::fromRow(row));
    co_return records;
}

QCoro::Task<OrganizationDto> OrganizationsLocalDataSource::getOrganizationById(qint64 id)
{
    auto dao = m_dao;
    const std::optional<Organization> row = co_await dao->getOrganizationById(id);
    // The access object reports a missing row as an empty optional; from here upwards it is an
    // exception.
    if (!row)
        throw StateError(QStringLiteral("Organization not found"));
    co_return OrganizationDto::fromRow(*row);
}

QCoro::Task<OrganizationDto> OrganizationsLocalDataSource::addOrganization(OrganizationRequestDto request)
{
    auto dao = m_dao;
    const qint64 id = co_await dao->insertOrganization(request.baseUrl, request.icon, request.name,
                                                       request.unreadMessages);
    OrganizationDto record;
    record.id = id;
    record.name = request.name;
    record.icon = request.icon;
    record.baseUrl = request.baseUrl;
    record.unreadMessages = request.unreadMessages;
    co_return record;
}

QCoro::Task<void> OrganizationsLocalDataSource::removeOrganization(qint64 id)
{
    auto dao = m_dao;
    // The number of deleted rows is dropped, so removing an unknown id succeeds silently.
    co_await dao->deleteOrganizationById(id);
}

QCoro::Task<void> OrganizationsLocalDataSource::updateMeetingUrl(std::optional<QString> meetingUrl, qint64 organizationId)
{
    auto dao = m_dao;
    co_await dao->updateMeetingUrl(std::move(meetingUrl), organizationId);
}

QCoro::Task<void> OrganizationsLocalDataSource::updateStreamSettings(qint64 organizationId,
                                                                     std::optional<qint64> maxStreamNameLength,
                                                                     std::optional<qint64> maxStreamDescriptionLength)
{
    auto dao = m_dao;
    co_await dao->updateStreamSettings(organizationId, maxStreamNameLength, maxStreamDescriptionLength);
}
