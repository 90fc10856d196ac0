/*
 * Downloads media one redirect hop at a time, so that credentials can be granted or withheld for
 * each address. Links are first resolved against the current base URL, then fetch() picks one
 * organization for the whole chain and adds its headers just on hops that pass the origin policy.
 * The image, viewer and player entry points all go through fetch() and differ in caching, body
 * limits and what they return. Coroutines take their arguments by value because they outlive the
 * caller's expression.
 */
#include "services/authorized_media/authorized_fetcher.h"

#include "core/config/media_limits.h"
#include "core/errors/http_exception.h"
#include "core/http_adapters/base_url.h"
#include "core/http_adapters/http_client.h"
#include "core/http_interceptors/authorized_headers.h"
#include "core/utils/origin_policy.h"
#include "core/token_storage/token_storage.h"

namespace {

// 300 and 304 are left out: they name no hop to follow, and fetch() turns them into a BadResponse.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

// The client must not follow redirects itself, or fetch() would never see the hops in between and
// could not decide on headers for each.
AuthorizedFetcher::AuthorizedFetcher(std::shared_ptr<TokenStorage> storage, std::function<QString()> baseUrl)
    : m_storage(std::move(storage)), m_baseUrl(std::move(baseUrl)),
      m_client(std::make_unique<HttpClient>(HttpClientOptions{.baseUrl = {}, .receiveTimeout = {}, .followRedirects = false}))
{
}

// Defined here, where HttpClient is a complete type, as the unique_ptr needs to delete it.
AuthorizedFetcher::~AuthorizedFetcher() = default;

// The first listed organization with the link's origin wins. Trimming is for the comparison alone;
// the URL is returned as listed, because headersOf() uses that string to look up the stored
// credentials.
QString AuthorizedFetcher::organizationOf(const QUrl& url) const
{
    if (m_organizations) {
        for (const QString& baseUrl : m_organizations()) {
            if (isSameOrigin(url, QUrl(baseUrl.trimmed())))
                return baseUrl;
        }
    }
    return m_baseUrl();
}

QCoro::Task<HttpHeaders> AuthorizedFetcher::organizationHeaders()
{
    co_return co_await headersOf(m_baseUrl());
}

QCoro::Task<HttpHeaders> AuthorizedFetcher::headersOf(QString baseUrl)
{
    // Without a storage or a base URL the credentials stay blank, but the headers are still built
    // from them.
    StoredCredentials credentials;
    if (m_storage && !baseUrl.isEmpty()) {
        credentials.token = co_await m_storage->getToken(baseUrl);
        credentials.sessionId = co_await m_storage->getSessionId(baseUrl);
        credentials.csrfToken = co_await m_storage->getCsrftoken(baseUrl);
    }
    HttpHeaders headers = buildAuthorizedHeaders(credentials, baseUrl);
    co_return headers;
}

QCoro::Task<AuthorizedFetcher::Result> AuthorizedFetcher::fetch(Request request)
{
    // Chosen once, from the first URL. A redirect onto another signed-in organization's origin
    // therefore does not pick up that organization's credentials.
    const QString baseUrl = organizationOf(request.url);
    std::optional<HttpHeaders> credentials;
    QUrl url = request.url;
    for (int hop = 0;; ++hop) {
        if (!OriginPolicy::isHttpScheme(url) || url.host().isEmpty())
            throw HttpException(HttpException::Type::Connection, QStringLiteral("Not a web link"), url);
        // Fresh options for each hop, so headers added for one address cannot travel on to the
        // next.
        HttpRequestOptions options;
        options.path = url.toString(QUrl::FullyEncoded);
        options.headers = request.headers;
        if (OriginPolicy::shouldUseAuthorizedClient(url, baseUrl)) {
            // Read from the storage at most once per chain, and not at all if no hop qualifies.
            if (!credentials)
                credentials = co_await headersOf(baseUrl);
            for (const auto& [name, value] : *credentials)
                options.setHeader(name, value);
        } else {
            // Only hops outside the organization get this cap; the organization's own files may be
            // larger.
            options.maxBodyBytes = request.foreignMaxBytes;
        }
        options.receiveTimeout = request.receiveTimeout;
        options.onReceiveProgress = request.onProgress;
        options.onReceiveData = request.onData;
        // Lets 3xx answers come back as responses instead of errors, since the Location header is
        // needed below.
        options.validateStatus = [](int status) { return status >= 200 && status <= 399; };
        const HttpResponse response = co_await m_client->send(std::move(options));
        if (!isRedirect(response.statusCode)) {
            if (response.statusCode >= 300)
                throw HttpException(HttpException::Type::BadResponse,
                                    QStringLiteral("HTTP status %1").arg(response.statusCode), url,
                                    response.statusCode, response.headers, response.body);
            co_return Result{response.statusCode, url, response.headers, response.body};
        }
        const QByteArray location = response.header("Location");
        if (location.isEmpty())
            throw HttpException(HttpException::Type::BadResponse, QStringLiteral("Redirect without a location"), url,
                                response.statusCode, response.headers, response.body);
        // Hops count from 0, so with a limit of 5 the chain may make six requests; a redirect in
        // answer to the sixth, at hop 5, throws.
        if (hop >= maxRedirects)
            throw HttpException(HttpException::Type::BadResponse,
                                QStringLiteral("More than %1 redirects").arg(maxRedirects), url,
                                response.statusCode, response.headers, response.body);
        // Location may be relative to the current hop: "b" received at "/media/a" gives
        // "/media/b". The scheme and host are checked at the top of the next round.
        url = url.resolved(QUrl::fromEncoded(location.trimmed()));
    }
}

QUrl AuthorizedFetcher::resolveWebLink(const QString& link) const
{
    const std::optional<QUrl> url = OriginPolicy::resolveUri(link, m_baseUrl());
    if (!url || !OriginPolicy::isHttpScheme(*url))
        throw HttpException(HttpException::Type::Connection, QStringLiteral("Not a web link"), url.value_or(QUrl()));
    return *url;
}

QCoro::Task<QByteArray> AuthorizedFetcher::fetchImage(QString link)
{
    const QUrl url = resolveWebLink(link);
    // The key is the resolved, fully encoded URL, not the link as given. hasCachedImage() must
    // build it in the same way or it would miss kept images.
    const QString key = url.toString(QUrl::FullyEncoded);
    if (std::optional<QByteArray> cached = m_images.take(key))
        co_return QByteArray(*cached);
    const Result result = co_await fetch(
        {.url = url, .headers = {}, .onData = {}, .onProgress = {}, .foreignMaxBytes = foreignImageMaxBytes});
    // An empty body is an error and is not cached, so a later request asks the server again.
    if (result.body.isEmpty())
        throw HttpException(HttpException::Type::BadResponse, QStringLiteral("Empty image response"), url,
                            result.statusCode, result.headers, result.body);
    m_images.put(key, result.body);
    co_return QByteArray(result.body);
}

bool AuthorizedFetcher::hasCachedImage(const QString& link) const
{
    // Unlike resolveWebLink(), an unusable link gives false here and does not throw.
    const std::optional<QUrl> url = OriginPolicy::resolveUri(link, m_baseUrl());
    return url && OriginPolicy::isHttpScheme(*url) && m_images.contains(url->toString(QUrl::FullyEncoded));
}

QCoro::Task<QByteArray> AuthorizedFetcher::fetchBytes(QString link)
{
    const QUrl url = resolveWebLink(link);
    // Shares the foreign size cap with fetchImage(), but leaves the cache alone and returns an
    // empty body as it is.
    const Result result = co_await fetch(
        {.url = url, .headers = {}, .onData = {}, .onProgress = {}, .foreignMaxBytes = foreignImageMaxBytes});
    co_return QByteArray(result.body);
}

QCoro::Task<AuthorizedFetcher::MediaSource> AuthorizedFetcher::resolveMedia(QString link)
{
    const QUrl url = resolveWebLink(link);
    // One byte is enough to learn where the chain ends; a server that
    // ignores the range sends the whole file, which is dropped as it comes.
    const Result result = co_await fetch(
        {.url = url, .headers = {{"Range", "bytes=0-0"}}, .onData = [](const QByteArray&) {}, .onProgress = {}});
    MediaSource source{result.finalUrl, {}};
    // Starts from the original link, as fetch() did, so the final URL is judged against the same
    // organization. If the chain ended elsewhere, the headers stay empty.
    const QString baseUrl = organizationOf(url);
    if (OriginPolicy::shouldUseAuthorizedClient(result.finalUrl, baseUrl))
        source.headers = co_await headersOf(baseUrl);
    co_return source;
}
