/*
 * Pairs an organization with its pinned client, using one normalized base URL for both. A base
 * that normalizes to empty yields no client, so the context's isSet() is false.
 */
#include "core/http_adapters/organization_contexts.h"

#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"

OrganizationContexts::OrganizationContexts(std::shared_ptr<HttpClient> shared) : m_clients(std::move(shared)) {}

OrganizationContext OrganizationContexts::contextFor(const OrganizationRef& organization)
{
    const QString base = normalizeBaseUrl(organization.baseUrl);
    if (base.isEmpty())
        return OrganizationContext{organization, nullptr};
    return OrganizationContext{OrganizationRef{organization.id, base}, m_clients.clientFor(base)};
}
