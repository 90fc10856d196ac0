/*
 * Sends the notice through one shared object: listeners connect to notifier(), and announce()
 * emits from that same instance.
 */
#include "core/config/organization_switch.h"

OrganizationSwitch& OrganizationSwitch::notifier()
{
    static OrganizationSwitch instance;
    return instance;
}

void OrganizationSwitch::announce()
{
    Q_EMIT notifier().aboutToChange();
}
