#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class AppLogger;
class HttpClient;
class LogoutHook;
class PreferencesStore;
class RequestStallWatch;
class TokenStorage;

// Builds the shared client: receive time-out 10 s, and the chain
// OrganizationPinInterceptor (the organization a request is for, named by
// the source the composition hands in, asked once as the request is made),
// BaseUrlInterceptor, TokenInterceptor, SessionIdInterceptor,
// CsrfCookieInterceptor, EnumInterceptor, the logger's interceptor. Every
// interceptor after the first works for the organization the request names.
class HttpClientFactory {
public:
    static constexpr std::chrono::milliseconds defaultReceiveTimeout{10'000};
    // Names no real server; every request gets its base from BaseUrlInterceptor
    // or is rejected there.
    static constexpr auto placeholderBaseUrl = "http://base-url-not-set.invalid/api/v1";

    HttpClientFactory(std::shared_ptr<AppLogger> logger, std::shared_ptr<LogoutHook> logoutHook,
                      std::chrono::milliseconds receiveTimeout = defaultReceiveTimeout);

    using OrganizationSource = std::function<QString()>;

    std::shared_ptr<HttpClient> build(OrganizationSource organization,
                                      std::shared_ptr<TokenStorage> tokenStorage) const;
    // build() for the organization the stored preference "baseUrl" names
    // when a request is made (fixtures that keep one organization there).
    std::shared_ptr<HttpClient> buildShared(std::shared_ptr<PreferencesStore> preferences,
                                            std::shared_ptr<TokenStorage> tokenStorage) const;
    // Clients built from now on tell it of their time-outs and answers.
    void setStallWatch(std::shared_ptr<RequestStallWatch> watch) { m_stallWatch = std::move(watch); }

private:
    std::shared_ptr<AppLogger> m_logger;
    std::shared_ptr<LogoutHook> m_logoutHook;
    std::chrono::milliseconds m_receiveTimeout;
    std::shared_ptr<RequestStallWatch> m_stallWatch;
};
