#pragma once

#include "core/utils/safe_link_launch.h"

#include <QString>
#include <QUrl>
#include <functional>

// Where a tapped link of a message goes: the organization's own uploads are
// downloaded (by their server path), mention chips open the user's card,
// web, mail and phone links open through the safe launcher (asking first
// when they leave the organization), anything else does nothing. Download
// tiles route their link the same way, so an absolute link of another
// server is never glued to the organization's base URL.
class LinkRouter {
public:
    struct Decision {
        enum class Kind { Nothing, Download, Launch, UserCard };
        Kind kind = Kind::Nothing;
        QString downloadPath; // Download: the server path, e.g. "/user_uploads/..."
        QUrl url;             // Launch
        qint64 userId = 0;    // UserCard
        // Launch: the link's text named another address; ask even inside
        // the organization.
        bool askFirst = false;

        bool operator==(const Decision&) const = default;
    };

    struct Actions {
        std::function<void(const QString& path)> download;
        std::function<void(qint64 userId)> openUserCard;
        // The launcher, its confirmation and the organization's base URL.
        LinkLaunchContext launch;
    };

    explicit LinkRouter(Actions actions);

    static Decision decide(const QString& link, const QString& baseUrl);

    // Always handles the tap: nothing is ever opened by the text engine.
    void route(const QString& link);

private:
    Actions m_actions;
};
