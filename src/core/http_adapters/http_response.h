#pragma once

#include "core/http_adapters/http_request_options.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// A reply with a status the request accepted (200 to 299 by default).
struct HttpResponse {
    int statusCode = 0;
    HttpHeaders headers;
    QByteArray body;
    QUrl url;
    HttpRequestOptions request;

    // The value of a reply header (case-insensitive), empty when absent.
    // Several Set-Cookie headers arrive joined by "\n".
    QByteArray header(const QByteArray& name) const;
    // The body as UTF-8 text.
    QString text() const;
    // The body as JSON; WireFormatError when it is not JSON. A bare scalar
    // body ("true", "3") is accepted.
    QJsonValue json() const;
    // The body as a JSON object; WireFormatError otherwise.
    QJsonObject jsonObject() const;
    QJsonArray jsonArray() const;
};

// Parses a JSON text of any top-level value; nothing when it is not JSON.
std::optional<QJsonValue> parseJsonValue(const QByteArray& text);
