#pragma once

#include "services/notifications/desktop_notification_facility.h"
#include "services/notifications/notification_payload.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class IWindowActivator;
class NotificationChats;
class NotificationOrganizations;

// Shows desktop notifications for new messages and opens the chat of a
// clicked one. Start-up registers one instance with the facility; clicks reach
// it. Every instance shows and closes on the same (single) facility.
class LocalNotificationsService : public std::enable_shared_from_this<LocalNotificationsService> {
public:
    static constexpr auto appName = "Halvory";
    static constexpr auto appUserModelId = "Com.Corvane.Halvory";
    static constexpr auto activatorGuid = "6f1d2a4e-93c8-4b57-a0e2-5d7c3b1f8e94";

    LocalNotificationsService(std::shared_ptr<DesktopNotificationFacility> facility,
                              std::shared_ptr<NotificationChats> chats,
                              std::shared_ptr<NotificationOrganizations> organizations,
                              std::shared_ptr<IWindowActivator> window);

    // Registers with the facility; a failure propagates and ends the start-up.
    QCoro::Task<void> init();
    // Completes when the facility has accepted the notification; its body
    // is "New message" in the interface language of the moment.
    QCoro::Task<void> showNotification(MessageEntity message, qint64 organizationId);
    void cancelNotification(qint64 organizationId, qint64 messageId);
    // Withdraws every notification of that organization (its account signed out).
    void cancelOrganizationNotifications(qint64 organizationId);
    // A clicked notification's payload (none or empty when it carried none).
    void notificationTap(const std::optional<QString>& payload);
    // The click, awaitable: the window forward, then the message's chat.
    QCoro::Task<void> handleNotificationResponse(std::optional<QString> payload);

private:
    void focusAppOnDesktop();
    QCoro::Task<void> selectChatFromPayload(NotificationPayload payload);

    std::shared_ptr<DesktopNotificationFacility> m_facility;
    std::shared_ptr<NotificationChats> m_chats;
    std::shared_ptr<NotificationOrganizations> m_organizations;
    std::shared_ptr<IWindowActivator> m_window;
};
