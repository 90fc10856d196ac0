/*
 * Remembers in one flag that the selected organization's status was not active.
 */
#include "features/chat/connection_outage_watch.h"

#include "core/config/app_constants.h"

#include <utility>

bool ConnectionOutageWatch::regained(const ConnectionEntity& status)
{
    if (status.organizationId != AppConstants::selectedOrganizationId().value_or(-1))
        return false;
    if (status.status != ConnectionStatus::active) {
        m_lost = true;
        return false;
    }
    // Reads and clears the flag together, so a second active status in a row gives false.
    return std::exchange(m_lost, false);
}
