#pragma once

#include <QQuickAsyncImageProvider>
#include <memory>

class AuthorizedFetcher;
class QQmlEngine;

// "image://authorized/<percent-encoded link>": message images and custom
// emoji through the AuthorizedFetcher (its cache, its same-origin rule per
// redirect hop). The reader thread hands each request to the UI thread,
// where the fetcher lives.
class AuthorizedImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr auto providerId = "authorized";
    // The full-size image of the viewer: never cached, and a failure goes to
    // the debug inspection hook as well.
    static constexpr auto fullSizeProviderId = "authorized-full";

    enum class Kind { CachedThumbnail, FullSize };

    explicit AuthorizedImageProvider(std::weak_ptr<AuthorizedFetcher> fetcher, Kind kind = Kind::CachedThumbnail);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    std::weak_ptr<AuthorizedFetcher> m_fetcher;
    Kind m_kind;
    std::unique_ptr<QObject> m_uiThread;
};

// Adds both providers to the engine (which owns them).
void registerAuthorizedImages(QQmlEngine& engine, std::weak_ptr<AuthorizedFetcher> fetcher);
