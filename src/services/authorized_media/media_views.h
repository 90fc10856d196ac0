#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AuthorizedFetcher;
class MpvPlayer;
class PageStack;

// What the image and video views ask of C++: image sources through the
// authorized providers, whether a fetched image is cached, the program's
// shared player, opening a video on a player with the same-origin rule
// applied to the end of its redirect chain, and the viewers' Escape actions.
class MediaViews : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/video/mpv_player.h")
    Q_PROPERTY(MpvPlayer* sharedPlayer READ sharedPlayer CONSTANT)
    // False where frames cannot be drawn (a scene graph other than OpenGL).
    Q_PROPERTY(bool videoDrawable READ isVideoDrawable CONSTANT)

public:
    MediaViews(std::weak_ptr<AuthorizedFetcher> fetcher, std::function<MpvPlayer*()> sharedPlayer, PageStack* pages,
               QObject* parent = nullptr);

    MpvPlayer* sharedPlayer();
    bool isVideoDrawable() const;

    // "image://authorized/…" for a message image (cached, LRU of 50).
    Q_INVOKABLE QString imageSource(const QString& link) const;
    // "image://authorized-full/…" for the viewer's full-size fetch.
    Q_INVOKABLE QString fullSizeSource(const QString& link) const;
    // Whether bytes of that image were fetched and kept (a view that could
    // not decode them shows a white box rather than the error box).
    Q_INVOKABLE bool hasImageBytes(const QString& link) const;

    // Resolves the link (redirects followed, credentials per hop) and opens
    // the end of the chain on `player`; a failure shows on the player.
    Q_INVOKABLE void openVideo(MpvPlayer* player, const QString& link, bool play);

    Q_INVOKABLE void closeFullscreenImage();
    Q_INVOKABLE void closeFullscreenVideo();

private:
    std::weak_ptr<AuthorizedFetcher> m_fetcher;
    std::function<MpvPlayer*()> m_sharedPlayerSource;
    MpvPlayer* m_sharedPlayer = nullptr;
    PageStack* m_pages;
};
