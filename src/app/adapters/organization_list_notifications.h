#pragma once

#include "services/notifications/notification_organizations.h"

#include <memory>

class MultiPollingService;
class OrganizationList;

// The organizations holder as a clicked notification uses it; an
// organization is signed in while its event queue is open.
class OrganizationListNotifications : public NotificationOrganizations {
public:
    OrganizationListNotifications(std::shared_ptr<OrganizationList> organizations,
                                  std::shared_ptr<MultiPollingService> hub);

    bool hasOrganization(qint64 id) const override;
    bool isSignedIn(qint64 id) const override;
    QCoro::Task<void> selectOrganization(qint64 id) override;

private:
    std::shared_ptr<OrganizationList> m_organizations;
    std::shared_ptr<MultiPollingService> m_hub;
};
