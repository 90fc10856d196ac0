#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

class OrganizationsDao;

// Minimal for now: writes the meeting URL (absent clears it) into the row.
class UpdateOrganizationMeetingUrlUseCase {
public:
    explicit UpdateOrganizationMeetingUrlUseCase(std::shared_ptr<OrganizationsDao> dao);
    virtual ~UpdateOrganizationMeetingUrlUseCase() = default;

    virtual QCoro::Task<void> operator()(std::optional<QString> meetingUrl, qint64 organizationId) const;

private:
    std::shared_ptr<OrganizationsDao> m_dao;
};
