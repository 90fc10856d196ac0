/*
 * Works out where a redirect reply leads and rewrites the request for that hop. `target` turns the
 * status and the Location header into an absolute address; `follow` then weighs that address
 * against the one last asked and edits the options in place. A refusal leaves by exception. The
 * scheme checks come before any edit, while the cross-origin body check comes after the possible
 * switch to GET.
 */
#include "core/http_adapters/redirect_policy.h"

#include "core/errors/http_exception.h"
#include "core/http_adapters/base_url.h"

namespace RedirectPolicy {

namespace {

bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// RFC 9110 15.4: 303 always, and 301 or 302 after a POST, continue as a GET.
bool becomesGet(int status, const QByteArray& method)
{
    // A HEAD stays a HEAD even on a 303, as a GET would fetch a body that was not asked for.
    if (method == "HEAD")
        return false;
    return status == 303 || ((status == 301 || status == 302) && method == "POST");
}

[[noreturn]] void refuse(const QString& why, const QUrl& to)
{
    // The address kept in the exception loses its user info and query, so neither shows up where
    // the error is printed.
    throw HttpException(HttpException::Type::Rejected, why, to.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
}

} // namespace

bool isCredentialHeader(const QByteArray& name)
{
    static const QList<QByteArray> names{"authorization", "proxy-authorization", "cookie", "x-csrftoken", "referer"};
    return names.contains(name.toLower());
}

std::optional<QUrl> target(int status, const HttpHeaders& headers, const QUrl& current)
{
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)
        return std::nullopt;
    for (const auto& [name, value] : headers) {
        // A relative Location is resolved against `current`: "/b" in reply to a request for "/x/y"
        // keeps the server and gives the path "/b". A blank Location is passed over and the search
        // goes on.
        if (name.compare("Location", Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty())
            return current.resolved(QUrl::fromEncoded(value.trimmed()));
    }
    return std::nullopt;
}

void follow(HttpRequestOptions& options, const QUrl& from, const QUrl& to, int status)
{
    if (!isWeb(to))
        refuse(QStringLiteral("Redirect to a non-web address refused"), to);
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && to.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        refuse(QStringLiteral("Redirect from https to http refused"), to);
    // This must come before the origin check. A POST with a body answered by 302 has dropped the
    // body by then and may go to another origin; answered by 307 it still has the body and is
    // refused there.
    if (becomesGet(status, options.method)) {
        options.method = "GET";
        options.body = HttpBody();
        options.removeHeader("Content-Type");
        options.removeHeader("Content-Length");
    }
    if (!isSameOrigin(from, to)) {
        if (!options.body.isNone())
            refuse(QStringLiteral("Redirect %1 would re-send the request body to another origin; refused").arg(status),
                   to);
        // The headers leave `options` for good, so a later hop back to the first origin does not
        // regain them here.
        options.headers.removeIf([](const auto& header) { return isCredentialHeader(header.first); });
    }
    // `path` now holds the full address with its own query, so entries left in `query` would
    // belong to the previous address.
    options.baseUrl.clear();
    options.path = to.toString(QUrl::FullyEncoded);
    options.query.clear();
}

} // namespace RedirectPolicy
