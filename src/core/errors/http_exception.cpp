/*
 * Builds the HTTP error from the parts of a failed exchange and looks up its reply headers.
 */
#include "core/errors/http_exception.h"

#include "core/http_adapters/http_request_options.h"

HttpException::HttpException(Type type, QString message, QUrl url, std::optional<int> status,
                             Headers headers, QByteArray body)
    : AppError(std::move(message)),
      m_type(type),
      m_url(std::move(url)),
      m_status(status),
      m_headers(std::move(headers)),
      m_body(std::move(body))
{
}

QByteArray HttpException::header(const QByteArray& name) const
{
    // Headers are a list, so the first match wins; an absent header and one with an empty value
    // both give an empty result.
    for (const auto& [key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}
