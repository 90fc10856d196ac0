#pragma once

#include "core/http_adapters/http_response.h"

#include <QObject>
#include <chrono>
#include <memory>
#include <vector>

class HttpCancelToken;
class HttpInterceptor;
class QNetworkAccessManager;

struct HttpClientOptions {
    // Joined with each request's relative path; empty for a plain client.
    QString baseUrl;
    // Default receive time-out of its requests; zero: none.
    std::chrono::milliseconds receiveTimeout{0};
    // false: 3xx replies come back as they are (Location readable).
    bool followRedirects = true;
    // A 429 asking for a longer wait than this fails at once with the
    // server's reply instead of holding the request.
    std::chrono::milliseconds longestRateLimitWait{60000};
    // A reply body kept in memory may not be longer (a request may ask for
    // less); bodies handed to onReceiveData are not counted.
    qint64 maxBodyBytes = defaultMaxBodyBytes;

    // Large enough for the registration of a big organization.
    static constexpr qint64 defaultMaxBodyBytes = 128 * 1024 * 1024;
};

// The program's HTTP client over QNetworkAccessManager. Each request runs
// the interceptors in order on its options, is sent, and comes back as an
// HttpResponse or fails with an HttpException: BadResponse (status outside
// the accepted range, with status, headers and body), ReceiveTimeout,
// Cancelled, Connection, or whatever an interceptor rejected it with.
// Cookies are never stored or added by the client itself. Redirects are
// followed by hand under RedirectPolicy: credentials never reach another
// origin and a body is never re-sent there. A body longer than the limit
// fails the request (Rejected) as soon as it is known to be.
// A 429 is honoured: the request waits what the server asks (see
// RateLimitWait) and is sent once more; only the last outcome reaches the
// interceptors' reply and error hooks.
// The client must outlive its requests. UI thread only.
class HttpClient : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(HttpClientOptions options = {}, QObject* parent = nullptr);
    ~HttpClient() override;

    const HttpClientOptions& options() const { return m_options; }
    void setBaseUrl(const QString& baseUrl) { m_options.baseUrl = baseUrl; }
    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    const std::vector<std::shared_ptr<HttpInterceptor>>& interceptors() const { return m_interceptors; }

    QCoro::Task<HttpResponse> send(HttpRequestOptions options);

    // Shorthands; `options` supplies everything else (headers, extras, ...).
    QCoro::Task<HttpResponse> get(QString path, HttpQuery query = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> head(QString path, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> post(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> put(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> patch(QString path, HttpBody body = {}, HttpRequestOptions options = {});
    QCoro::Task<HttpResponse> deleteRequest(QString path, HttpQuery query = {}, HttpRequestOptions options = {});

private:
    QCoro::Task<HttpResponse> transmit(std::shared_ptr<HttpRequestOptions> options);
    QCoro::Task<HttpResponse> followHops(std::shared_ptr<HttpRequestOptions> options);
    // One exchange with `url`, whatever its status.
    QCoro::Task<HttpResponse> exchange(std::shared_ptr<HttpRequestOptions> options, QUrl url);
    // Sends once, and once more after the server's wait when it answered 429.
    QCoro::Task<HttpResponse> transmitHonouringRateLimit(const HttpRequestOptions& options);
    // Resumes after `wait`, or early when the request is cancelled.
    static QCoro::Task<void> waitOut(std::chrono::milliseconds wait, std::shared_ptr<HttpCancelToken> cancelToken);

    HttpClientOptions m_options;
    QNetworkAccessManager* m_network;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
};
