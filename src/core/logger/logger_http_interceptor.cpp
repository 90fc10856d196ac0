#include "core/logger/logger_http_interceptor.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/http_response.h"
#include "core/logger/app_logger.h"
#include "core/logger/credential_masking.h"

namespace {

bool isSignIn(const QString& path)
{
    return path.toLower().contains(QLatin1String("/fetch_api_key"));
}

bool isTextual(const QByteArray& contentType)
{
    const QByteArray type = contentType.toLower();
    return type.isEmpty() || type.startsWith("text/") || type.contains("json") || type.contains("xml")
        || type.contains("x-www-form-urlencoded") || type.contains("javascript");
}

// A body past the record's share is cut, and no longer read as JSON (what
// is left of it would not parse).
void cutBody(LogRecord& record)
{
    if (AppLogger::cut(record.body, LoggerHttpInterceptor::maxLoggedBodyChars))
        record.bodyIsJson = false;
}

// The request body as it may be logged.
void describeRequestBody(const HttpRequestOptions& options, LogRecord& record)
{
    const HttpBody& body = options.body;
    switch (body.kind()) {
    case HttpBody::Kind::None:
        return;
    case HttpBody::Kind::Form:
        record.body = CredentialMasking::formBody(body.data());
        return;
    case HttpBody::Kind::Json:
        record.body = CredentialMasking::jsonBody(body.data()).value_or(QString());
        record.bodyIsJson = true;
        return;
    case HttpBody::Kind::Multipart:
        record.body = QStringLiteral("[multipart body of %1 parts not logged]").arg(body.parts().size());
        return;
    case HttpBody::Kind::Bytes:
        record.body = QStringLiteral("[%1 bytes not logged]").arg(body.data().size());
        return;
    }
}

// A reply body as it may be logged: JSON masked, text masked, binary left out.
// Past this size a JSON reply is not parsed for the log: only its start is
// kept, masked as text (a history page or the queue registration of a
// large organization would otherwise be parsed twice on the UI thread).
constexpr qsizetype largeJsonBytes = 64 * 1024;

bool looksLikeJson(const QByteArray& body)
{
    for (const char c : body) {
        if (c == '{' || c == '[')
            return true;
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            return false;
    }
    return false;
}

void describeReplyBody(const QByteArray& body, const QByteArray& contentType, LogRecord& record)
{
    if (body.isEmpty())
        return;
    if (body.size() > largeJsonBytes && looksLikeJson(body)) {
        // Short of the limit by the note, so the cut below leaves it whole.
        record.body = CredentialMasking::jsonPrefix(body, LoggerHttpInterceptor::maxLoggedBodyChars - 64)
                    + QStringLiteral("… [cut: %1 bytes in all]").arg(body.size());
        record.bodyIsJson = false;
        return;
    }
    if (looksLikeJson(body) && !CredentialMasking::mayNameSecret(QLatin1StringView(body))) {
        // Nothing to mask: logged as it came, not parsed and written again
        // (every event poll's reply comes this way).
        record.body = QString::fromUtf8(body);
        record.bodyIsJson = true;
        return;
    }
    if (auto json = CredentialMasking::jsonBody(body)) {
        record.body = *json;
        record.bodyIsJson = true;
    } else if (isTextual(contentType)) {
        record.body = CredentialMasking::textBody(QString::fromUtf8(body));
    } else {
        record.body = QStringLiteral("[%1 bytes not logged]").arg(body.size());
    }
}

QByteArray headerValue(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

} // namespace

LoggerHttpInterceptor::LoggerHttpInterceptor(std::shared_ptr<AppLogger> logger) : m_logger(std::move(logger)) {}

QCoro::Task<void> LoggerHttpInterceptor::onRequest(HttpRequestOptions& options)
{
    LogRecord record;
    record.kind = LogRecord::Kind::HttpRequest;
    record.message = CredentialMasking::url(options.url());
    record.method = QString::fromLatin1(options.method);
    record.headers = CredentialMasking::headers(options.headers);
    describeRequestBody(options, record);
    cutBody(record);
    m_logger->log(std::move(record));
    co_return;
}

QCoro::Task<void> LoggerHttpInterceptor::onResponse(const HttpResponse& response)
{
    LogRecord record;
    record.kind = LogRecord::Kind::HttpResponse;
    record.message = CredentialMasking::url(response.url);
    record.method = QString::fromLatin1(response.request.method);
    record.status = response.statusCode;
    record.headers = CredentialMasking::headers(response.headers);
    if (!isSignIn(response.request.path))
        describeReplyBody(response.body, response.header("Content-Type"), record);
    cutBody(record);
    m_logger->log(std::move(record));
    co_return;
}

QCoro::Task<void> LoggerHttpInterceptor::onError(const HttpException& error)
{
    LogRecord record;
    record.kind = LogRecord::Kind::HttpError;
    record.message = CredentialMasking::url(error.request() ? error.request()->url() : error.url());
    record.method = error.request() ? QString::fromLatin1(error.request()->method) : QString();
    record.status = error.status();
    record.headers = CredentialMasking::headers(error.headers());
    record.errorMessage = CredentialMasking::urlsInText(error.message());
    const QString path = error.request() ? error.request()->path : error.url().path();
    if (!isSignIn(path))
        describeReplyBody(error.body(), headerValue(error.headers(), "Content-Type"), record);
    cutBody(record);
    m_logger->log(std::move(record));
    co_return;
}
