/*
 * Looks up values in a parsed request, builds replies and decodes url-encoded text. Lookups scan
 * lists of pairs in order, so repeated names are kept and the order of entries decides which one a
 * single-value lookup returns. The JSON reply builders all end in json, which serializes the
 * object and sets the content type, while text takes its content type from the caller.
 */
#include "devserver/dev_http.h"

#include <QJsonDocument>
#include <QUrl>

namespace devserver {

QByteArray Request::header(const QByteArray& name) const
{
    // The first match wins, and a missing header looks the same as an empty one.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString Request::cookie(const QString& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare("Cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& raw : value.split(';')) {
            const QByteArray piece = raw.trimmed();
            const qsizetype eq = piece.indexOf('=');
            // Requiring eq above 0 skips pieces without a name or without "=". Only the first "="
            // splits, so "a=b=c" gives cookie "a" the value "b=c".
            if (eq > 0 && QString::fromUtf8(piece.left(eq)) == name)
                return QString::fromUtf8(piece.mid(eq + 1));
        }
    }
    return {};
}

std::optional<QString> Request::param(const QString& name) const
{
    for (const auto& [key, value] : form) {
        if (key == name)
            return value;
    }
    // The query counts only when the form lacks the name altogether; a form field that is present
    // but empty still wins.
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

QStringList Request::params(const QString& name) const
{
    QStringList values;
    // Form values come before query values, so the first entry is the one param returns.
    for (const auto& [key, value] : form) {
        if (key == name)
            values << value;
    }
    for (const auto& [key, value] : query) {
        if (key == name)
            values << value;
    }
    return values;
}

void Response::setHeader(const QByteArray& name, const QByteArray& value)
{
    // Removing entries of any letter case first keeps one entry per name, so setting a header
    // twice replaces it.
    headers.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

Response Response::json(int status, const QJsonObject& object)
{
    Response response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    response.setHeader("Content-Type", "application/json");
    return response;
}

Response Response::success(const QJsonObject& fields)
{
    // The fixed keys go in after the caller's fields, so a field named "result" or "msg" cannot
    // override them.
    QJsonObject object = fields;
    object.insert(QStringLiteral("result"), QStringLiteral("success"));
    object.insert(QStringLiteral("msg"), QString());
    return json(200, object);
}

Response Response::error(int status, const QString& msg, const QString& code, const QJsonObject& fields)
{
    QJsonObject object = fields;
    object.insert(QStringLiteral("result"), QStringLiteral("error"));
    object.insert(QStringLiteral("msg"), msg);
    object.insert(QStringLiteral("code"), code);
    return json(status, object);
}

Response Response::text(int status, const QByteArray& body, const QByteArray& contentType)
{
    Response response;
    response.status = status;
    response.body = body;
    response.setHeader("Content-Type", contentType);
    return response;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 419: return "Authentication Timeout";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QString decodeFormComponent(const QByteArray& text)
{
    QByteArray copy = text;
    // Blanks must be restored before percent-decoding: "a%2Bb+c" becomes "a+b c", whereas the
    // reverse order would turn the encoded plus into a blank too.
    copy.replace('+', ' ');
    return QUrl::fromPercentEncoding(copy);
}

QList<QPair<QString, QString>> parseUrlEncoded(const QByteArray& text)
{
    QList<QPair<QString, QString>> pairs;
    // Splitting comes before decoding, so an encoded "&" or "=" stays inside its value. For
    // example, "a=1&&b" gives "a" with "1" and "b" with an empty value; the empty piece is
    // skipped.
    for (const QByteArray& piece : text.split('&')) {
        if (piece.isEmpty())
            continue;
        const qsizetype eq = piece.indexOf('=');
        if (eq < 0)
            pairs.append({decodeFormComponent(piece), QString()});
        else
            pairs.append({decodeFormComponent(piece.left(eq)), decodeFormComponent(piece.mid(eq + 1))});
    }
    return pairs;
}

} // namespace devserver
