/*
 * Works out the selected organization's status from the map, reading selection and base URL anew
 * on each call.
 */
#include "features/real_time/real_time_state.h"

#include "core/config/app_constants.h"

ConnectionStatus RealTimeState::connectionStatus() const
{
    const auto selected = AppConstants::selectedOrganizationId();
    if (!selected)
        return ConnectionStatus::inactive;
    const auto found = connections.find(*selected);
    if (found == connections.end())
        return ConnectionStatus::inactive;
    // Only an active status is lowered to connecting; others are returned unchanged.
    if (found->second.status == ConnectionStatus::active && !stalledBaseUrl.isEmpty()
        && stalledBaseUrl == AppConstants::baseUrl())
        return ConnectionStatus::connecting;
    return found->second.status;
}
