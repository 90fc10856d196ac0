#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"

#include "data/organizations/dao/organizations_dao.h"

UpdateOrganizationMeetingUrlUseCase::UpdateOrganizationMeetingUrlUseCase(std::shared_ptr<OrganizationsDao> dao)
    : m_dao(std::move(dao))
{
}

QCoro::Task<void> UpdateOrganizationMeetingUrlUseCase::operator()(std::optional<QString> meetingUrl,
                                                                  qint64 organizationId) const
{
    auto dao = m_dao;
    co_await dao->updateMeetingUrl(std::move(meetingUrl), organizationId);
}
