#pragma once

#include "services/notifications/desktop_notification_facility.h"

// A facility that shows nothing: registration only records the program's
// identity and the tap handler. For sessions without desktop notifications.
class SessionNotificationFacility : public DesktopNotificationFacility {
public:
    QCoro::Task<void> initialize(Registration registration, TapHandler onTap) override;
    bool isInitialized() const override { return m_initialized; }
    QCoro::Task<void> show(NotificationKey key, QString title, QString body, QString payload) override;
    void close(const NotificationKey& key) override;

    const Registration& registration() const { return m_registration; }
    // Delivers a tapped notification's payload to the registered handler.
    void deliverTap(const QString& payload) const;

private:
    Registration m_registration;
    TapHandler m_onTap;
    bool m_initialized = false;
};
