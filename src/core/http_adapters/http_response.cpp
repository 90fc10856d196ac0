/*
 * Reads a reply's headers and body. The JSON accessors build on each other: jsonObject() and
 * jsonArray() call json(), which throws when parseJsonValue() returns nothing. Nothing is cached,
 * so each call parses the body again.
 */
#include "core/http_adapters/http_response.h"

#include "core/errors/wire_format_error.h"

#include <QJsonDocument>
#include <QJsonParseError>

std::optional<QJsonValue> parseJsonValue(const QByteArray& text)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError) {
        if (document.isObject())
            return QJsonValue(document.object());
        return QJsonValue(document.array());
    }
    // A bare scalar: parse it inside an array.
    document = QJsonDocument::fromJson('[' + text + ']', &error);
    // The size check rejects what only the added brackets made valid: an empty body becomes "[]"
    // with no element, and "1,2" becomes an array of two.
    if (error.error == QJsonParseError::NoError && document.array().size() == 1)
        return document.array().first();
    return std::nullopt;
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpResponse::text() const
{
    return QString::fromUtf8(body);
}

QJsonValue HttpResponse::json() const
{
    if (auto value = parseJsonValue(body))
        return *value;
    // The query is left out of the message, so parameter values do not end up in error texts.
    throw WireFormatError(QStringLiteral("The reply of ") + url.toString(QUrl::RemoveQuery)
                          + QStringLiteral(" is not JSON"));
}

QJsonObject HttpResponse::jsonObject() const
{
    const QJsonValue value = json();
    // A body such as "[1]" or "3" passes json() and is rejected only here.
    if (!value.isObject())
        throw WireFormatError(QStringLiteral("The reply of ") + url.toString(QUrl::RemoveQuery)
                              + QStringLiteral(" is not a JSON object"));
    return value.toObject();
}

QJsonArray HttpResponse::jsonArray() const
{
    const QJsonValue value = json();
    if (!value.isArray())
        throw WireFormatError(QStringLiteral("The reply of ") + url.toString(QUrl::RemoveQuery)
                              + QStringLiteral(" is not a JSON array"));
    return value.toArray();
}
