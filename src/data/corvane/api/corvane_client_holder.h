#pragma once

#include <QString>
#include <memory>

class CorvaneApiClient;
class HttpClient;

// The one rule by which each extension API data source gets its client: one
// client for "<base URL>/halvory/v1/" of the organization the data source
// was made for, over that organization's HTTP client, built on first use and
// kept whatever organization is shown later. Each data source owns its own
// holder; clients are never shared between data sources.
class CorvaneClientHolder {
public:
    // An empty base URL names no server: its requests are refused unsent.
    CorvaneClientHolder(std::shared_ptr<HttpClient> http, QString organizationBaseUrl);

    std::shared_ptr<CorvaneApiClient> client();

    static constexpr auto apiPath = "/halvory/v1/";

private:
    std::shared_ptr<HttpClient> m_http;
    QString m_organization;
    std::shared_ptr<CorvaneApiClient> m_client;
};
