#pragma once

#include "core/http_adapters/http_interceptor.h"

#include <QHash>
#include <QString>
#include <memory>

class HttpClient;
struct HttpRequestOptions;

// A request may belong to one organization whatever is current when it
// is sent: it carries that organization's base URL in an extra, and the
// shared client's interceptors take their base and credentials from it.
namespace OrganizationPin {

inline constexpr auto extraKey = "organizationBaseUrl";

// The organization (its base URL) the request belongs to: the pinned one, else `current`.
QString scopeOf(const HttpRequestOptions& options, const QString& current);

} // namespace OrganizationPin

// First in a pinned client's chain: names the organization on every request.
class OrganizationPinInterceptor : public HttpInterceptor {
public:
    explicit OrganizationPinInterceptor(QString organizationBaseUrl);
    QCoro::Task<void> onRequest(HttpRequestOptions& options) override;

private:
    QString m_organizationBaseUrl;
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
