#pragma once

#include <QCoro/QCoroTask>

// What a clicked notification uses of the organizations holder.
class NotificationOrganizations {
public:
    virtual ~NotificationOrganizations() = default;

    virtual bool hasOrganization(qint64 id) const = 0;
    // Listed and signed in (its event queue open): a notification of an
    // account signed out since does nothing.
    virtual bool isSignedIn(qint64 id) const = 0;
    // Makes it the current organization; handles its own failures.
    virtual QCoro::Task<void> selectOrganization(qint64 id) = 0;
};
