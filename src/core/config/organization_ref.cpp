/*
 * Takes a snapshot of the process-wide organization id and normalized base URL; isCurrent takes a
 * fresh one and needs both fields to match.
 */
#include "core/config/organization_ref.h"

#include "core/config/app_constants.h"
#include "core/http_adapters/base_url.h"

OrganizationRef OrganizationRef::current()
{
    return OrganizationRef{AppConstants::selectedOrganizationId(), normalizeBaseUrl(AppConstants::baseUrl())};
}

bool OrganizationRef::isCurrent() const
{
    return *this == current();
}
