/*
 * Settles the base address of a request before it is sent. A request that keeps its own base is
 * only checked for the placeholder host; any other gets a base built from the organization it is
 * pinned to. When neither gives a usable server, the request is rejected with an exception that
 * carries it.
 */
#include "core/http_interceptors/base_url_interceptor.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client_factory.h"
#include "core/http_adapters/http_request_options.h"
#include "core/http_adapters/organization_pin.h"

#include <QUrl>

bool BaseUrlInterceptor::keepsOwnBase(const HttpRequestOptions& options)
{
    return options.extraFlag(QString::fromLatin1(skipExtra)) || options.baseUrl.contains(QLatin1String("/halvory/"));
}

namespace {

[[noreturn]] void rejectMissingBase(const HttpRequestOptions& options)
{
    HttpException error(HttpException::Type::Rejected, QString::fromLatin1(BaseUrlInterceptor::missingBaseUrlMessage),
                        options.url());
    // The exception holds its own copy of the options, so it stays usable after the caller's
    // request is gone.
    error.setRequest(std::make_shared<const HttpRequestOptions>(options));
    throw error;
}

// A base resolved against the shared client's placeholder names no server:
// asking it would only wait on a name lookup that cannot succeed.
bool namesNoServer(const QString& base)
{
    // Only the host is compared, so a placeholder base with another path or port still counts.
    static const QString placeholderHost = QUrl(QString::fromLatin1(HttpClientFactory::placeholderBaseUrl)).host();
    return QUrl(base).host() == placeholderHost;
}

} // namespace

QCoro::Task<void> BaseUrlInterceptor::onRequest(HttpRequestOptions& options)
{
    if (keepsOwnBase(options)) {
        if (namesNoServer(options.baseUrl))
            rejectMissingBase(options);
        co_return;
    }
    const QString organization = normalizeBaseUrl(OrganizationPin::scopeOf(options));
    if (organization.isEmpty())
        rejectMissingBase(options);
    // The suffix is simply appended, so an organization address ending in "/team" gives a base
    // ending in "/team/api/v1".
    const QString base = organization + QStringLiteral("/api/v1");
    if (options.baseUrl != base)
        options.baseUrl = base;
}
