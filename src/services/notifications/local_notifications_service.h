#pragma once

#include "services/notifications/desktop_notification_facility.h"

#include <QCoro/QCoroTask>
#include <memory>

// Shows desktop notifications for new messages and opens the chat of a tapped
// one. Start-up registers one instance with the facility; taps reach it.
class LocalNotificationsService : public std::enable_shared_from_this<LocalNotificationsService> {
public:
    static constexpr auto appName = "Halvory";
    static constexpr auto appUserModelId = "Com.Corvane.Halvory";
    static constexpr auto activatorGuid = "6f1d2a4e-93c8-4b57-a0e2-5d7c3b1f8e94";

    explicit LocalNotificationsService(std::shared_ptr<DesktopNotificationFacility> facility);

    // Registers with the facility; a failure propagates and ends the start-up.
    QCoro::Task<void> init();
    // A tapped notification's payload.
    void notificationTap(const QString& payload);

    int tapCount() const { return m_tapCount; }

private:
    std::shared_ptr<DesktopNotificationFacility> m_facility;
    int m_tapCount = 0;
};
