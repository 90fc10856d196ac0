#include "services/notifications/local_notifications_service.h"

LocalNotificationsService::LocalNotificationsService(std::shared_ptr<DesktopNotificationFacility> facility)
    : m_facility(std::move(facility))
{
}

QCoro::Task<void> LocalNotificationsService::init()
{
    // The facility outlives this instance's registration only through a weak
    // reference, so the two never keep each other alive.
    std::weak_ptr<LocalNotificationsService> self = weak_from_this();
    // Named locals, not temporaries inside the awaited call: GCC 12 can destroy
    // such temporaries twice.
    DesktopNotificationFacility::Registration registration{
        QString::fromLatin1(appName), QString::fromLatin1(appUserModelId), QString::fromLatin1(activatorGuid)};
    DesktopNotificationFacility::TapHandler onTap = [self](const QString& payload) {
        if (auto service = self.lock())
            service->notificationTap(payload);
    };
    co_await m_facility->initialize(std::move(registration), std::move(onTap));
}

void LocalNotificationsService::notificationTap(const QString& payload)
{
    // Opening the tapped chat arrives with the messenger screen.
    Q_UNUSED(payload);
    ++m_tapCount;
}
