#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>

// The platform's desktop notifications. The program registers once at
// start-up with its name, its application user model id and activator GUID
// (used by Windows toasts) and the handler that receives a tapped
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
};
