#include "features/real_time/real_time_state.h"

#include "core/config/app_constants.h"

ConnectionStatus RealTimeState::connectionStatus() const
{
    const auto selected = AppConstants::selectedOrganizationId();
    if (!selected)
        return ConnectionStatus::inactive;
    const auto found = connections.find(*selected);
    return found == connections.end() ? ConnectionStatus::inactive : found->second.status;
}
