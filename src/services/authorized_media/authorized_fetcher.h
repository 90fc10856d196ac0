#pragma once

#include "core/http_adapters/http_request_options.h"
#include "core/utils/lru_byte_cache.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class TokenStorage;
struct StoredCredentials;

// Fetches the organization's media (images, the viewer, downloads, the
// player's source) with its credentials only where they belong: redirects are
// followed by hand, at most five, and every hop decides afresh by the
// same-origin rule whether it carries the current organization's headers.
// Failures (bad links, statuses of 400 and up, too many redirects) are
// HttpExceptions; a 401 or 403 here never signs anyone out. Thumbnails are
// kept in a cache of the 50 used most recently. UI thread only.
class AuthorizedFetcher {
public:
    static constexpr int maxRedirects = 5;
    static constexpr int imageCacheSize = 50;

    struct Request {
        QUrl url;
        HttpHeaders headers;
        std::function<void(const QByteArray&)> onData;       // set: the body goes there
        std::function<void(qint64, qint64)> onProgress;      // received, total or -1
        std::chrono::milliseconds receiveTimeout{30'000};
        // The longest body a hop outside the organization may bring into
        // memory; unset: the client's limit.
        std::optional<qint64> foreignMaxBytes;
    };

    struct Result {
        int statusCode = 0;
        QUrl finalUrl;
        HttpHeaders headers;
        QByteArray body;
    };

    // Where the player opens a video: the chain's final URL, with the
    // organization's headers only when that URL passes the rule.
    struct MediaSource {
        QUrl url;
        HttpHeaders headers;
    };

    // `baseUrl` gives the current organization's base URL at each request.
    AuthorizedFetcher(std::shared_ptr<TokenStorage> storage, std::function<QString()> baseUrl);
    ~AuthorizedFetcher();

    QCoro::Task<Result> fetch(Request request);
    // A message image by its link (resolved like every media link), served
    // from the cache when present.
    QCoro::Task<QByteArray> fetchImage(QString link);
    // The full-size image for the viewer, never cached.
    QCoro::Task<QByteArray> fetchBytes(QString link);
    QCoro::Task<MediaSource> resolveMedia(QString link);

    // The current organization's headers (no request is made).
    QCoro::Task<HttpHeaders> organizationHeaders();
    // The base URLs of every signed-in organization: a link on one of their
    // origins gets that organization's credentials, whichever is current
    // (a picture of a conversation left open across a switch).
    void setOrganizationBaseUrls(std::function<QStringList()> baseUrls) { m_organizations = std::move(baseUrls); }

    const LruByteCache& imageCache() const { return m_images; }
    // Forgets every kept image: a signed-out account's pictures stay with it.
    void clearImageCache() { m_images.clear(); }
    // Whether the bytes of a message image are in the cache (a hit that a
    // view could not decode is still a hit).
    bool hasCachedImage(const QString& link) const;

private:
    QUrl resolveWebLink(const QString& link) const;
    // The organization whose origin the link is on; else the current one.
    QString organizationOf(const QUrl& url) const;
    QCoro::Task<HttpHeaders> headersOf(QString baseUrl);

    std::shared_ptr<TokenStorage> m_storage;
    std::function<QString()> m_baseUrl;
    std::function<QStringList()> m_organizations;
    std::unique_ptr<HttpClient> m_client;
    LruByteCache m_images{imageCacheSize};
};
