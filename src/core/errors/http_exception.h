#pragma once

#include "core/errors/app_error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <memory>
#include <optional>

struct HttpRequestOptions;

// A failed HTTP exchange: a status outside 200-299 (with the reply's status,
// headers and body), a time-out, a deliberate cancel, a connection failure, or
// a request refused by an interceptor before it was sent or by the client on
// the way (a redirect it may not follow, a body past its limit).
class HttpException : public AppError {
public:
    enum class Type { BadResponse, ReceiveTimeout, Cancelled, Connection, Rejected };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    HttpException(Type type, QString message, QUrl url = {}, std::optional<int> status = std::nullopt,
                  Headers headers = {}, QByteArray body = {});

    QString kind() const override { return QStringLiteral("HttpException"); }

    Type type() const { return m_type; }
    const QUrl& url() const { return m_url; }
    std::optional<int> status() const { return m_status; }
    const Headers& headers() const { return m_headers; }
    const QByteArray& body() const { return m_body; }
    // The options the request left with (after the interceptors); null for
    // an error raised outside a request.
    const HttpRequestOptions* request() const { return m_request.get(); }
    void setRequest(std::shared_ptr<const HttpRequestOptions> request) { m_request = std::move(request); }
    // The value of a reply header, case-insensitive; empty when absent.
    QByteArray header(const QByteArray& name) const;

private:
    Type m_type;
    QUrl m_url;
    std::optional<int> m_status;
    Headers m_headers;
    QByteArray m_body;
    std::shared_ptr<const HttpRequestOptions> m_request;
};
