#pragma once

#include <QQuickAsyncImageProvider>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class QQmlEngine;

// Where organization images come from: the stored organizations' base URLs
// (read at each request) and, for one of them, a client that sends that
// organization's credentials (or none, which loads plainly).
struct OrganizationImageSources {
    std::function<QStringList()> organizationBaseUrls;
    std::function<std::shared_ptr<HttpClient>(const QString& baseUrl)> clientFor;
};

// "image://organization/<percent-encoded URL>": organization icons. An image
// on an organization's own origin (scheme, host and effective port) is
// fetched with that organization's credentials; any other URL is fetched with
// a plain client, so credentials never leave their origin. No cache.
class OrganizationImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr auto providerId = "organization";
    // "image://avatar/<percent-encoded URL>": user pictures, always fetched
    // plainly (as a plain image view would), decoded by their first bytes
    // since their links often carry no file suffix.
    static constexpr auto avatarProviderId = "avatar";

    // `plainClient` holds the client of fetches outside any organization,
    // made at the first one and shared by every provider given the holder.
    explicit OrganizationImageProvider(OrganizationImageSources sources,
                                       std::shared_ptr<std::shared_ptr<HttpClient>> plainClient =
                                           std::make_shared<std::shared_ptr<HttpClient>>());

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // The base URL among `baseUrls` whose origin is the URL's; none otherwise.
    static std::optional<QString> owningOrganization(const QUrl& url, const QStringList& baseUrls);

private:
    OrganizationImageSources m_sources;
    // The client of plain fetches, made at the first one on the UI thread and
    // kept: one connection pool and network thread for every picture.
    std::shared_ptr<std::shared_ptr<HttpClient>> m_plainClient;
    // Lives on the UI thread: requests are handed to it, since HttpClient is
    // UI-thread only while this provider is asked on the image reader thread.
    std::unique_ptr<QObject> m_uiThread;
};

// Adds the organization and avatar providers to the engine (which owns them).
void registerOrganizationImages(QQmlEngine& engine, OrganizationImageSources sources);
