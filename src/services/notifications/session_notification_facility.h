#pragma once

#include "services/notifications/desktop_notification_facility.h"

// The facility of this desktop session. Registration only records the
// program's identity and the tap handler; showing notifications is added with
// the notifications feature.
class SessionNotificationFacility : public DesktopNotificationFacility {
public:
    QCoro::Task<void> initialize(Registration registration, TapHandler onTap) override;
    bool isInitialized() const override { return m_initialized; }

    const Registration& registration() const { return m_registration; }
    // Delivers a tapped notification's payload to the registered handler.
    void deliverTap(const QString& payload) const;

private:
    Registration m_registration;
    TapHandler m_onTap;
    bool m_initialized = false;
};
