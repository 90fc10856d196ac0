#pragma once

#include "core/http_adapters/http_body.h"
#include "core/http_adapters/http_query_value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HttpCancelToken;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Everything about one request. Interceptors receive it before it leaves and
// may change any of it. The URL is `baseUrl` + `path`, or `path` alone when
// it is absolute (has a scheme).
struct HttpRequestOptions {
    QByteArray method = "GET";
    QString baseUrl;   // empty: the client's base URL
    QString path;
    HttpQuery query;
    HttpHeaders headers;
    // Free-form flags for interceptors, e.g. "skipBaseUrlInterceptor".
    QVariantMap extra;
    HttpBody body;
    // Time without any data received before the request fails with
    // ReceiveTimeout. Unset: the client's; zero: none.
    std::optional<std::chrono::milliseconds> receiveTimeout;
    std::shared_ptr<HttpCancelToken> cancelToken;
    // (bytes so far, total or -1)
    std::function<void(qint64, qint64)> onSendProgress;
    std::function<void(qint64, qint64)> onReceiveProgress;
    // Set: the body of a 2xx reply is handed over as it arrives (large files
    // go to disk) and the response's body stays empty.
    std::function<void(const QByteArray&)> onReceiveData;
    // Which statuses count as success; unset: 200 to 299.
    std::function<bool(int)> validateStatus;
    // The longest body kept in memory; unset: the client's limit.
    std::optional<qint64> maxBodyBytes;

    // The header's value (case-insensitive), empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // Replaces every header of that name (case-insensitive) by one.
    void setHeader(const QByteArray& name, const QByteArray& value);
    void removeHeader(const QByteArray& name);
    bool extraFlag(const QString& key) const;

    // The full URL with the query percent-encoded by QUrl::toPercentEncoding.
    QUrl url() const;
    // The request's path joined to its base (no query), as text.
    QString urlWithoutQuery() const;
};
