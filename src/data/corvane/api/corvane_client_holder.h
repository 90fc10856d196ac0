#pragma once

#include <QString>
#include <memory>

class CorvaneApiClient;
class HttpClient;

// The one rule by which each extension API data source gets its client: the
// held client while the current base URL (AppConstants) is the one it was
// built for, else a new one for "<base URL>/halvory/v1/". A holder made for
// one organization keeps to that organization's base URL whatever is
// current. Each data source owns its own holder; clients are never shared
// between data sources.
class CorvaneClientHolder {
public:
    // A null http client: the container's shared client, looked up when the
    // first client is built. An empty organization: the current one.
    explicit CorvaneClientHolder(std::shared_ptr<HttpClient> http = nullptr, QString organizationBaseUrl = {});

    std::shared_ptr<CorvaneApiClient> client();

    static constexpr auto apiPath = "/halvory/v1/";

private:
    std::shared_ptr<HttpClient> m_http;
    QString m_organization;
    std::shared_ptr<CorvaneApiClient> m_client;
    QString m_builtFor;
};
