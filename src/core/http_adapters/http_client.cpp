/*
 * Sends HTTP requests as coroutines over one QNetworkAccessManager. The verb helpers fill in the
 * options and call send(), which runs the interceptors around transmitHonouringRateLimit(),
 * transmit(), followHops() and exchange(), each calling the next. These add one repeat after a
 * rate limit, the failed hop's options on the error, redirects, and a single round trip.
 * exchange() returns whatever status came; followHops() judges it once no redirect is left to
 * follow. Signal handlers note in a shared TransferState why they aborted a reply, and exchange()
 * turns that into the right error type.
 */
#include "core/http_adapters/http_client.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/http_cancel_token.h"
#include "core/http_adapters/http_interceptor.h"
#include "core/http_adapters/null_cookie_jar.h"
#include "core/http_adapters/rate_limit_wait.h"
#include "core/http_adapters/redirect_policy.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <limits>

namespace {

// What the reply's signal handlers learn while the request runs.
struct TransferState {
    bool cancelled = false;
    QString cancelReason;
    // Set before the reply is aborted for its size; without it the abort would be reported as a
    // time-out.
    bool tooLarge = false;
};

bool defaultValidateStatus(int status)
{
    return status >= 200 && status <= 299;
}

QByteArray quoted(const QString& text)
{
    QByteArray out = text.toUtf8();
    // Backslashes are doubled first, or those added before quotes would be doubled too: a"b
    // becomes "a\"b". Line breaks are dropped because they would end the header line.
    out.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', "").replace('\n', "");
    return '"' + out + '"';
}

// Builds the multipart body; files from a path are streamed from disk.
QHttpMultiPart* buildMultipart(const HttpBody& body, const QUrl& url)
{
    // It has no parent until exchange() hands it to the reply, so a throw in here must delete it
    // first.
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const HttpMultipartPart& source : body.parts()) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quoted(source.name);
        // A file given as bytes has a file name but no path, so either one marks a file.
        const bool isFile = source.filePath.has_value() || source.fileName.has_value();
        if (isFile) {
            const QString fileName = source.fileName.value_or(
                source.filePath ? QFileInfo(*source.filePath).fileName() : QString());
            disposition += "; filename=" + quoted(fileName);
            part.setHeader(QNetworkRequest::ContentTypeHeader,
                           source.contentType.isEmpty() ? QByteArray("application/octet-stream") : source.contentType);
        }
        part.setRawHeader("Content-Disposition", disposition);
        if (source.filePath) {
            // As a child of the multipart the file stays open while the upload reads it, and goes
            // away with it.
            auto* file = new QFile(*source.filePath, multipart);
            if (!file->open(QIODevice::ReadOnly)) {
                const QString message = QStringLiteral("Cannot read the file to upload: ") + *source.filePath;
                delete multipart;
                throw HttpException(HttpException::Type::Connection, message, url);
            }
            part.setBodyDevice(file);
        } else {
            part.setBody(source.value);
        }
        multipart->append(part);
    }
    return multipart;
}

// Tells whether a body belongs to the data sink. Other replies keep their body so that the error
// can carry it; before a status is known, toInt() gives 0 and the answer is false.
bool isStreamedStatus(const QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status <= 299;
}

// Errors of the connection, a proxy or the protocol, as against those Qt
// derives from an HTTP status (which the status check judges).
bool isTransportError(QNetworkReply::NetworkError error)
{
    // This relies on the numeric order of Qt's error codes: a host not found lies in the range,
    // while the content error Qt derives from a 404 lies above it.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        || error == QNetworkReply::ProtocolFailure;
}

HttpHeaders replyHeaders(const QNetworkReply& reply)
{
    HttpHeaders headers;
    for (const auto& pair : reply.rawHeaderPairs())
        headers.append({pair.first, pair.second});
    return headers;
}

} // namespace

HttpClient::HttpClient(HttpClientOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this))
{
    // Replaces Qt's default jar, which would keep cookies and send them with later requests.
    m_network->setCookieJar(new NullCookieJar(m_network));
    // Redirects are followed by transmit(), hop by hop.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequestOptions options)
{
    // Defaults are filled in before the interceptors run, so they see the values in force. A
    // time-out of zero counts as set and is not replaced.
    if (options.baseUrl.isEmpty())
        options.baseUrl = m_options.baseUrl;
    if (!options.receiveTimeout)
        options.receiveTimeout = m_options.receiveTimeout;

    // Interceptors added while this request runs do not join it.
    const auto chain = m_interceptors;
    // Hooks run one after another in the order they were added, on the same options. What one
    // throws here goes straight to the caller, without any onError().
    for (const auto& interceptor : chain)
        co_await interceptor->onRequest(options);

    auto sent = std::make_shared<const HttpRequestOptions>(options);
    // A catch block may not contain co_await, so the error is carried out of it before the hooks
    // run. Exceptions other than HttpException skip the hooks.
    std::optional<HttpException> failure;
    HttpResponse response;
    try {
        response = co_await transmitHonouringRateLimit(options);
    } catch (HttpException& error) {
        // The hop that failed is named already (after a redirect it is not
        // the request as first sent).
        if (!error.request())
            error.setRequest(sent);
        failure = error;
    }
    if (failure) {
        for (const auto& interceptor : chain) {
            try {
                co_await interceptor->onError(*failure);
            } catch (...) {
                // An error hook never replaces the error the caller gets.
            }
        }
        throw *failure;
    }
    // This is outside the try block, so an exception from onResponse() reaches the caller without
    // passing through onError().
    for (const auto& interceptor : chain)
        co_await interceptor->onResponse(response);
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::transmitHonouringRateLimit(const HttpRequestOptions& options)
{
    // Declared outside the try block because the waiting has to happen after the catch block,
    // where co_await is allowed.
    std::optional<std::chrono::milliseconds> wait;
    try {
        // Each attempt gets its own copy of the options, since following a redirect changes them
        // and the repeat must start from the original request.
        co_return co_await transmit(std::make_shared<HttpRequestOptions>(options));
    } catch (const HttpException& error) {
        wait = RateLimitWait::of(error);
        // An error without a usable wait, or with one above the limit, is passed on. With a limit
        // of 30 s, a wait of 30 s is sat out and one of 31 s is not.
        if (!wait || *wait > m_options.longestRateLimitWait)
            throw;
    }
    co_await waitOut(*wait, options.cancelToken);
    // Outside the try block, so the request is repeated once at most: a second rate limit goes to
    // the caller.
    co_return co_await transmit(std::make_shared<HttpRequestOptions>(options));
}

QCoro::Task<void> HttpClient::waitOut(std::chrono::milliseconds wait, std::shared_ptr<HttpCancelToken> cancelToken)
{
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may fire early, and early is what the server refuses.
    timer.setTimerType(Qt::PreciseTimer);
    if (cancelToken) {
        // Returning is enough here: the repeat that follows finds the token cancelled and throws
        // the Cancelled error in exchange().
        if (cancelToken->isCancelled())
            co_return;
        // A cancel restarts the timer at zero, which ends the wait on the next turn of the event
        // loop. With the timer as context object, the connection ends when the timer does.
        connect(cancelToken.get(), &HttpCancelToken::cancelled, &timer, [&timer] { timer.start(0); });
    }
    timer.start(wait);
    co_await qCoro(&timer, &QTimer::timeout);
}

QCoro::Task<HttpResponse> HttpClient::transmit(std::shared_ptr<HttpRequestOptions> options)
{
    // The options are shared with followHops(), so the handler below sees the changes made for a
    // redirect.
    try {
        co_return co_await followHops(options);
    } catch (HttpException& error) {
        // Named after the hop that failed: after a redirect, the request as
        // it went there (to another origin without the credentials).
        if (!error.request())
            error.setRequest(std::make_shared<const HttpRequestOptions>(*options));
        throw;
    }
}

QCoro::Task<HttpResponse> HttpClient::followHops(std::shared_ptr<HttpRequestOptions> options)
{
    QUrl url = options->url();
    // hop counts the redirects followed so far. With a maximum of 5, six exchanges can run, and a
    // redirect in the sixth reply is refused.
    for (int hop = 0;; ++hop) {
        HttpResponse response = co_await exchange(options, url);
        // With redirects switched off, a 302 falls through to the status check, where the default
        // rule makes it a BadResponse.
        const std::optional<QUrl> next = m_options.followRedirects
            ? RedirectPolicy::target(response.statusCode, response.headers, url)
            : std::nullopt;
        if (!next) {
            // The caller's own check replaces the 200-299 rule entirely; it can accept a 404, for
            // example.
            const auto validate = options->validateStatus ? options->validateStatus : defaultValidateStatus;
            if (!validate(response.statusCode)) {
                throw HttpException(HttpException::Type::BadResponse,
                                    QStringLiteral("HTTP status %1 from %2")
                                        .arg(response.statusCode)
                                        .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)),
                                    url, response.statusCode, response.headers, response.body);
            }
            co_return response;
        }
        if (hop >= RedirectPolicy::maxRedirects)
            throw HttpException(HttpException::Type::Rejected,
                                QStringLiteral("More than %1 redirects").arg(RedirectPolicy::maxRedirects), url,
                                response.statusCode, response.headers);
        // follow() takes both the URL being left and the new one, so url may change only after it
        // has adapted the options.
        RedirectPolicy::follow(*options, url, *next, response.statusCode);
        url = *next;
    }
}

QCoro::Task<HttpResponse> HttpClient::exchange(std::shared_ptr<HttpRequestOptions> options, QUrl url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        throw HttpException(HttpException::Type::Connection, QStringLiteral("Invalid request URL: ") + url.toString(), url);
    // A token signals just once, so one cancelled earlier must be caught here; the connection made
    // further down would never fire.
    if (options->cancelToken && options->cancelToken->isCancelled())
        throw HttpException(HttpException::Type::Cancelled, options->cancelToken->reason(), url);

    QNetworkRequest request(url);
    for (const auto& [name, value] : options->headers)
        request.setRawHeader(name, value);
    const HttpBody& body = options->body;
    // A Content-Type among the request's own headers wins over the one the body names.
    if (!body.contentType().isEmpty() && !options->hasHeader("Content-Type"))
        request.setRawHeader("Content-Type", body.contentType());
    // Qt counts this from the last data transferred, so a slow but steady transfer does not time
    // out. Unset, zero or negative leaves the request without one.
    if (options->receiveTimeout && options->receiveTimeout->count() > 0)
        request.setTransferTimeout(int(options->receiveTimeout->count()));

    QNetworkReply* raw = nullptr;
    if (options->method == "HEAD") {
        raw = m_network->head(request);
    } else if (body.kind() == HttpBody::Kind::Multipart) {
        QHttpMultiPart* multipart = buildMultipart(body, url);
        raw = m_network->sendCustomRequest(request, options->method, multipart);
        // The body must outlive the upload that reads from it, and as a child it is deleted with
        // the reply.
        multipart->setParent(raw);
    } else if (body.isNone()) {
        raw = m_network->sendCustomRequest(request, options->method);
    } else {
        // sendCustomRequest adds no Content-Type of its own (post() would).
        raw = m_network->sendCustomRequest(request, options->method, body.data());
    }
    // deleteLater() is used because this coroutine may resume from inside one of the reply's own
    // signals, where deleting it at once would crash. The unique_ptr covers the throws below as
    // well.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(raw, [](QNetworkReply* r) { r->deleteLater(); });

    // Shared with the handlers, so it stays valid for as long as their connections exist, whatever
    // becomes of this coroutine.
    auto state = std::make_shared<TransferState>();
    if (options->cancelToken) {
        QPointer<QNetworkReply> guard(raw);
        connect(options->cancelToken.get(), &HttpCancelToken::cancelled, raw, [state, guard](const QString& reason) {
            // The flag is set before abort(), which can finish the reply within the call and so
            // resume the code that reads it.
            state->cancelled = true;
            state->cancelReason = reason;
            if (guard)
                guard->abort();
        });
    }
    if (options->onSendProgress) {
        // Qt ends every upload with a (0, 0) report; callers get real counts only.
        connect(raw, &QNetworkReply::uploadProgress, raw, [callback = options->onSendProgress](qint64 sent, qint64 total) {
            if (sent != 0 || total != 0)
                callback(sent, total);
        });
    }
    if (options->onReceiveProgress)
        connect(raw, &QNetworkReply::downloadProgress, raw, options->onReceiveProgress);
    if (options->onReceiveData) {
        connect(raw, &QNetworkReply::readyRead, raw, [raw, sink = options->onReceiveData] {
            // Bytes of an unsuccessful reply are left unread here and end up in the response body.
            if (isStreamedStatus(*raw))
                sink(raw->readAll());
        });
    }
    // What stays in memory is counted; a body streamed to its sink is not.
    // The declared length refuses a reply before its body is read; the
    // count while it arrives refuses one that declares none or lies.
    const qint64 limit = options->maxBodyBytes.value_or(m_options.maxBodyBytes);
    // Qt stops reading from the connection once twice the limit waits
    // unread: a fast sender cannot fill memory far ahead of the count.
    if (!options->onReceiveData && limit < std::numeric_limits<qint64>::max() / 2)
        raw->setReadBufferSize(2 * limit);
    connect(raw, &QNetworkReply::metaDataChanged, raw,
            [raw, state, limit, streamed = bool(options->onReceiveData)] {
                // The exemption is for successful replies alone, so an error body is still limited
                // when a sink is set.
                if (streamed && isStreamedStatus(*raw))
                    return;
                bool declared = false;
                const qint64 length = raw->rawHeader("Content-Length").trimmed().toLongLong(&declared);
                // A missing or unreadable length leaves declared false, and the running count
                // decides instead. A body of exactly the limit is allowed.
                if (declared && length > limit) {
                    state->tooLarge = true;
                    raw->abort();
                }
            });
    connect(raw, &QNetworkReply::downloadProgress, raw,
            [raw, state, limit, streamed = bool(options->onReceiveData)](qint64 received, qint64 total) {
                if (streamed && isStreamedStatus(*raw))
                    return;
                // Qt reports a total of -1 when the length is unknown, which never exceeds a limit
                // that is not negative.
                if (received > limit || total > limit) {
                    state->tooLarge = true;
                    raw->abort();
                }
            });

    // The wait has no end of its own; a time-out, a cancel or the size check ends it by ending the
    // reply.
    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));

    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // This comes before the test for a cancelled operation, since the size check also ends the
    // reply through abort().
    if (state->tooLarge) {
        throw HttpException(HttpException::Type::Rejected,
                            QStringLiteral("The reply from %1 is larger than the limit of %2 bytes")
                                .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery))
                                .arg(limit),
                            url, statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt);
    }
    if (raw->error() == QNetworkReply::OperationCanceledError) {
        // abort() and the transfer time-out end a reply the same way.
        if (state->cancelled)
            throw HttpException(HttpException::Type::Cancelled, state->cancelReason, url);
        throw HttpException(HttpException::Type::ReceiveTimeout,
                            QStringLiteral("Receive timeout: no data for %1 ms")
                                .arg(options->receiveTimeout ? options->receiveTimeout->count() : 0),
                            url);
    }
    // A connection lost after the head (a body cut short of its length)
    // leaves a status but not the whole body: that is no answer.
    if (!statusAttribute.isValid() || isTransportError(raw->error())) {
        throw HttpException(HttpException::Type::Connection, raw->errorString(), url);
    }

    HttpResponse response;
    response.statusCode = statusAttribute.toInt();
    response.headers = replyHeaders(*raw);
    response.body = raw->readAll();
    // Whatever arrived after the last readyRead is still in the reply. It goes to the sink, and
    // the body is then cleared so that a streamed response does not return a stray tail.
    if (options->onReceiveData && isStreamedStatus(*raw)) {
        if (!response.body.isEmpty())
            options->onReceiveData(response.body);
        response.body.clear();
    }
    // After a redirect these describe the last hop, not the request as first sent.
    response.url = url;
    response.request = *options;
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::get(QString path, HttpQuery query, HttpRequestOptions options)
{
    // The arguments overwrite the method, path and query already in the options; the other options
    // are kept.
    options.method = "GET";
    options.path = std::move(path);
    options.query = std::move(query);
    return send(std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::head(QString path, HttpRequestOptions options)
{
    // There is no query argument here, so one set in the options stays in force.
    options.method = "HEAD";
    options.path = std::move(path);
    return send(std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::post(QString path, HttpBody body, HttpRequestOptions options)
{
    // The body argument replaces the one in the options, while their query is kept; put() and
    // patch() work the same way.
    options.method = "POST";
    options.path = std::move(path);
    options.body = std::move(body);
    return send(std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::put(QString path, HttpBody body, HttpRequestOptions options)
{
    options.method = "PUT";
    options.path = std::move(path);
    options.body = std::move(body);
    return send(std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::patch(QString path, HttpBody body, HttpRequestOptions options)
{
    options.method = "PATCH";
    options.path = std::move(path);
    options.body = std::move(body);
    return send(std::move(options));
}

QCoro::Task<HttpResponse> HttpClient::deleteRequest(QString path, HttpQuery query, HttpRequestOptions options)
{
    // A body set in the options is still sent with the request.
    options.method = "DELETE";
    options.path = std::move(path);
    options.query = std::move(query);
    return send(std::move(options));
}
