/*
 * Forwards a meeting URL, or its absence, to the repository.
 */
#include "domain/organizations/usecases/update_organization_meeting_url_use_case.h"

QCoro::Task<void> UpdateOrganizationMeetingUrlUseCase::operator()(std::optional<QString> meetingUrl, qint64 organizationId) const
{
    // The frame's reference keeps the repository alive while the write is pending.
    auto repository = m_repository;
    co_await repository->updateMeetingUrl(std::move(meetingUrl), organizationId);
}
