#pragma once

#include <QString>
#include <chrono>
#include <memory>

class AppLogger;
class HttpClient;
class RequestStallWatch;
class TokenStorage;

// Builds one organization's own client for its event queue: the
// organization's URL + "/api/v1" (a sub-path of its own kept), receive
// time-out 180 s, and OrgTokenInterceptor, OrgSessionIdInterceptor,
// OrgCsrfCookieInterceptor and the logger's interceptor. No logout hook.
class PerOrganizationHttpClientFactory {
public:
    static constexpr std::chrono::milliseconds defaultReceiveTimeout{180'000};

    explicit PerOrganizationHttpClientFactory(std::shared_ptr<AppLogger> logger,
                                              std::chrono::milliseconds receiveTimeout = defaultReceiveTimeout);

    // ArgumentError when the URL does not parse.
    std::shared_ptr<HttpClient> build(const QString& organizationBaseUrl,
                                      std::shared_ptr<TokenStorage> tokenStorage) const;

    static QString composeBaseUrl(const QString& organizationBaseUrl);
    // Clients built from now on tell it of their time-outs and answers.
    void setStallWatch(std::shared_ptr<RequestStallWatch> watch) { m_stallWatch = std::move(watch); }

private:
    std::shared_ptr<AppLogger> m_logger;
    std::chrono::milliseconds m_receiveTimeout;
    std::shared_ptr<RequestStallWatch> m_stallWatch;
};
