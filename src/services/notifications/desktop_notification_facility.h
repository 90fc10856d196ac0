#pragma once

#include "services/notifications/notification_key.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

// The platform's desktop notifications. The program registers once at
// start-up with its name, its application user model id and activator GUID
// (used by Windows toasts) and the handler that receives a clicked
// notification's payload.
class DesktopNotificationFacility {
public:
    using TapHandler = std::function<void(const QString& payload)>;

    struct Registration {
        QString appName;
        QString appUserModelId;
        QString activatorGuid;
    };

    virtual ~DesktopNotificationFacility() = default;

    virtual QCoro::Task<void> initialize(Registration registration, TapHandler onTap) = 0;
    virtual bool isInitialized() const = 0;
    // Whether a notification shown now would reach the desktop. Without a
    // notification server show() does nothing, so a caller need not build one.
    virtual bool canShow() const = 0;
    // Completes once the platform accepted the notification; fails when it refused it.
    virtual QCoro::Task<void> show(NotificationKey key, QString title, QString body, QString payload) = 0;
    // Removes the notification if it is shown, without waiting.
    virtual void close(const NotificationKey& key) = 0;
    // Removes every notification of that organization, shown or still on
    // its way to the platform.
    virtual void closeOrganization(qint64 organizationId) = 0;
};
