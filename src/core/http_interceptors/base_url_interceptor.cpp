#include "core/http_interceptors/base_url_interceptor.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_request_options.h"
#include "core/http_adapters/organization_pin.h"

bool BaseUrlInterceptor::keepsOwnBase(const HttpRequestOptions& options)
{
    return options.extraFlag(QString::fromLatin1(skipExtra)) || options.baseUrl.contains(QLatin1String("/halvory/"));
}

QCoro::Task<void> BaseUrlInterceptor::onRequest(HttpRequestOptions& options)
{
    if (keepsOwnBase(options))
        co_return;
    const QString organization = normalizeBaseUrl(OrganizationPin::scopeOf(options));
    if (organization.isEmpty()) {
        HttpException error(HttpException::Type::Rejected, QString::fromLatin1(missingBaseUrlMessage),
                            options.url());
        error.setRequest(std::make_shared<const HttpRequestOptions>(options));
        throw error;
    }
    const QString base = organization + QStringLiteral("/api/v1");
    if (options.baseUrl != base)
        options.baseUrl = base;
}
