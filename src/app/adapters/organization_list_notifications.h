#pragma once

#include "services/notifications/notification_organizations.h"

#include <memory>

class OrganizationList;

// The organizations holder as a clicked notification uses it.
class OrganizationListNotifications : public NotificationOrganizations {
public:
    explicit OrganizationListNotifications(std::shared_ptr<OrganizationList> organizations);

    bool hasOrganization(qint64 id) const override;
    QCoro::Task<void> selectOrganization(qint64 id) override;

private:
    std::shared_ptr<OrganizationList> m_organizations;
};
