/*
 * Adds the Basic authorization of one fixed organization to requests for its origin. The token is
 * read from the store for each such request, and a failed read is reported without stopping the
 * request.
 */
#include "core/http_interceptors/real_time/org_token_interceptor.h"

#include "core/http_adapters/http_request_options.h"
#include "core/http_interceptors/credential_headers.h"
#include "core/token_storage/token_storage.h"
#include "core/utils/debug_inspection.h"

OrgTokenInterceptor::OrgTokenInterceptor(std::shared_ptr<TokenStorage> tokenStorage, QString organizationBaseUrl)
    : m_tokenStorage(std::move(tokenStorage)), m_organizationBaseUrl(std::move(organizationBaseUrl))
{
}

QCoro::Task<void> OrgTokenInterceptor::onRequest(HttpRequestOptions& options)
{
    try {
        // Unlike the cookie interceptors, this one leaves a request to another origin wholly
        // unchanged.
        if (!CredentialHeaders::targetsScopeOrigin(options, m_organizationBaseUrl))
            co_return;
        // A missing token, or one without ":", needs no check here, as `applyToken` then changes
        // nothing.
        CredentialHeaders::applyToken(options, co_await m_tokenStorage->getToken(m_organizationBaseUrl));
    } catch (...) {
        // The request goes on without the header.
        DebugInspection::report(QStringLiteral("OrgTokenInterceptor"), std::current_exception());
    }
}
