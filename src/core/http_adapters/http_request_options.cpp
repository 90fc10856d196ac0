/*
 * Header lookup and editing for a request, and the building of its URL. Header names compare
 * case-insensitively, while order and repeats are kept in a list. url() starts from the text
 * urlWithoutQuery() joins and appends the encoded parameters to it.
 */
#include "core/http_adapters/http_request_options.h"

QByteArray HttpRequestOptions::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool HttpRequestOptions::hasHeader(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void HttpRequestOptions::setHeader(const QByteArray& name, const QByteArray& value)
{
    // The first header of that name keeps its place; later ones go.
    bool seen = false;
    // With A:1, B:2, a:3, setting "a" to 9 leaves A:9, B:2: the surviving entry keeps its own
    // spelling of the name. After a removal the index stays put, because the next entry has moved
    // into that position.
    for (qsizetype i = 0; i < headers.size();) {
        if (headers[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            if (seen) {
                headers.removeAt(i);
                continue;
            }
            headers[i].second = value;
            seen = true;
        }
        ++i;
    }
    if (!seen)
        headers.append({name, value});
}

void HttpRequestOptions::removeHeader(const QByteArray& name)
{
    headers.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

bool HttpRequestOptions::extraFlag(const QString& key) const
{
    const QVariant value = extra.value(key);
    // Only a real bool counts; a string "true" or the number 1 reads as false, as does a missing
    // key.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

namespace {

bool isAbsolute(const QString& path)
{
    const QUrl url(path);
    // The host is required too: "localhost:8080/x" parses with "localhost" as its scheme and no
    // host, so it is joined to the base like a relative path.
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

} // namespace

QString HttpRequestOptions::urlWithoutQuery() const
{
    if (isAbsolute(path) || baseUrl.isEmpty())
        return path;
    if (path.isEmpty())
        return baseUrl;
    const bool baseSlash = baseUrl.endsWith(QLatin1Char('/'));
    const bool pathSlash = path.startsWith(QLatin1Char('/'));
    if (baseSlash && pathSlash)
        return baseUrl + path.mid(1);
    if (!baseSlash && !pathSlash)
        return baseUrl + QLatin1Char('/') + path;
    return baseUrl + path;
}

QUrl HttpRequestOptions::url() const
{
    QUrl url(urlWithoutQuery());
    if (query.isEmpty())
        return url;
    // A query already written in the path is kept: "/x?a=1" with parameter b=2 gives "a=1&b=2".
    // Keys and values are encoded separately, so an "&" inside a value becomes %26 and cannot
    // split it.
    QByteArray encoded = url.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& [key, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value.text());
    }
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}
