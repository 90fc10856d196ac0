#pragma once

#include "core/config/organization_ref.h"
#include "core/http_adapters/organization_pin.h"

#include <memory>

class HttpClient;

// What works for one organization is handed this when it is made: the
// organization (its id, and its base URL normalized once, which is also the
// scope of its credentials) and its own client, whose every request goes to
// that organization's server with that organization's credentials whatever
// is current when it is sent.
struct OrganizationContext {
    OrganizationRef organization;
    std::shared_ptr<HttpClient> client;

    bool isSet() const { return organization.isSet() && client; }
};

// The contexts of the organizations, one client each over the shared
// client's interceptors, built on first use and kept.
class OrganizationContexts {
public:
    explicit OrganizationContexts(std::shared_ptr<HttpClient> shared);

    OrganizationContext contextFor(const OrganizationRef& organization);

private:
    PinnedHttpClients m_clients;
};
