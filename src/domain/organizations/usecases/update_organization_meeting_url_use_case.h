/*
 * Offers the meeting URL write as a callable object that a subclass can replace. Both ways of
 * calling it end in the virtual operator().
 */
#pragma once

#include "domain/organizations/repositories/organizations_repository.h"

#include <memory>

// Writes the meeting URL (absent clears it) into the organization's row.
class UpdateOrganizationMeetingUrlUseCase {
public:
    explicit UpdateOrganizationMeetingUrlUseCase(std::shared_ptr<OrganizationsRepository> repository) : m_repository(std::move(repository)) {}
    virtual ~UpdateOrganizationMeetingUrlUseCase() = default;

    virtual QCoro::Task<void> operator()(std::optional<QString> meetingUrl, qint64 organizationId) const;
    // Goes through the virtual operator(), so an override takes effect here too; the URL is moved
    // on to it.
    QCoro::Task<void> call(std::optional<QString> meetingUrl, qint64 organizationId) const { return (*this)(std::move(meetingUrl), organizationId); }

private:
    std::shared_ptr<OrganizationsRepository> m_repository;
};
