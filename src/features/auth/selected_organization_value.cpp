/*
 * Flattens an optional organization for QML; without one the defaults stand: present false, id -1.
 */
#include "features/auth/selected_organization_value.h"

SelectedOrganizationValue SelectedOrganizationValue::from(const std::optional<OrganizationEntity>& organization)
{
    if (!organization)
        return {};
    return {true, organization->id, organization->name, organization->baseUrl, organization->imageUrl()};
}
