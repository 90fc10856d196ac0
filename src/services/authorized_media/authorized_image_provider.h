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

    explicit AuthorizedImageProvider(std::weak_ptr<AuthorizedFetcher> fetcher);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    std::weak_ptr<AuthorizedFetcher> m_fetcher;
    std::unique_ptr<QObject> m_uiThread;
};

// Adds the provider to the engine (which owns it).
void registerAuthorizedImages(QQmlEngine& engine, std::weak_ptr<AuthorizedFetcher> fetcher);
