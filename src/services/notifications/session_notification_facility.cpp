/*
 * Keeps the registration and the tap handler without contacting any desktop service; a tap reaches
 * the handler only through deliverTap.
 */
#include "services/notifications/session_notification_facility.h"

QCoro::Task<void> SessionNotificationFacility::initialize(Registration registration, TapHandler onTap)
{
    m_registration = std::move(registration);
    m_onTap = std::move(onTap);
    m_initialized = true;
    co_return;
}

QCoro::Task<void> SessionNotificationFacility::show(NotificationKey, QString, QString, QString)
{
    co_return;
}

void SessionNotificationFacility::close(const NotificationKey&) {}

void SessionNotificationFacility::deliverTap(const QString& payload) const
{
    // Before initialize the handler is empty, and calling an empty std::function would throw.
    if (m_onTap)
        m_onTap(payload);
}
