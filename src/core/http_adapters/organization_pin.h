#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class HttpClient;
struct HttpRequestOptions;

// Every request belongs to one organization from the moment it is made: it
// carries that organization's base URL in an extra, and the interceptors take
// its base and its credentials from that alone, whatever is current when it
// is sent or when its reply comes back.
namespace OrganizationPin {

inline constexpr auto extraKey = "organizationBaseUrl";

// The organization (its normalized base URL) the request belongs to; "" when none.
QString scopeOf(const HttpRequestOptions& options);
// The base URL of the organization a request went to: the pinned one, else
// (a client of one organization) its base without the API's own path.
QString organizationOf(const HttpRequestOptions& options);

} // namespace OrganizationPin

// First in a client's chain: names the organization on every request that
// does not name one yet. A pinned client names its own; the shared client
// asks its source once, as the request is made (the first interceptor runs
// before the request's first wait), so a switch later on changes nothing.
class OrganizationPinInterceptor : public HttpInterceptor {
public:
    using Source = std::function<QString()>;

    explicit OrganizationPinInterceptor(QString organizationBaseUrl);
    explicit OrganizationPinInterceptor(Source source);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

private:
    Source m_source;
};

// One client per organization over the shared client's interceptors, each
// pinned to its organization; built on first use and kept.
class PinnedHttpClients {
public:
    explicit PinnedHttpClients(std::shared_ptr<HttpClient> shared);
    ~PinnedHttpClients();

    std::shared_ptr<HttpClient> clientFor(const QString& organizationBaseUrl);

private:
    std::shared_ptr<HttpClient> m_shared;
    QHash<QString, std::shared_ptr<HttpClient>> m_clients;
};
