/*
 * Refuses a request to its organization's own origin when no credentials are on it. It judges by
 * what earlier interceptors left in the options, so it has to run after them; placed first, it
 * would find nothing yet and refuse signed-in requests too.
 */
#include "core/http_interceptors/credential_guard_interceptor.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/http_request_options.h"
#include "core/http_adapters/organization_pin.h"
#include "core/http_interceptors/credential_headers.h"
#include "core/http_interceptors/token_interceptor.h"

#include <memory>

QCoro::Task<void> CredentialGuardInterceptor::onRequest(HttpRequestOptions& options)
{
    if (options.extraFlag(QString::fromLatin1(signInExtra)))
        co_return;
    const QString organization = OrganizationPin::scopeOf(options);
    // Any one of these lets the request through: no organization, a different origin, or
    // credentials already carried. Only a request that fails all three reaches the throw.
    if (organization.isEmpty() || !CredentialHeaders::targetsScopeOrigin(options, organization)
        || TokenInterceptor::carriedCredentials(options))
        co_return;
    const QUrl url = options.url();
    HttpException error(HttpException::Type::Rejected,
                        QStringLiteral("Not signed in to %1: the request was not sent").arg(organization),
                        url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    error.setRequest(std::make_shared<const HttpRequestOptions>(options));
    throw error;
}

void CredentialGuardInterceptor::markSignIn(HttpRequestOptions& options)
{
    options.extra.insert(QString::fromLatin1(signInExtra), true);
}

HttpRequestOptions CredentialGuardInterceptor::signInRequest()
{
    // The options come back with nothing set but the marker, which `onRequest` looks for under the
    // same key; the caller fills in the rest.
    HttpRequestOptions options;
    markSignIn(options);
    return options;
}
