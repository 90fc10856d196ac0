#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <optional>

// The one call window of the program. The dock rectangle (where the
// messenger's active-call panel was last reported, in global logical
// coordinates) is never cleared: a panel that has not moved is not reported
// again. States never compare equal: every one emitted reaches the listeners.
struct CallState {
    bool isCallActive = false;
    bool isMinimized = false;
    bool isFullscreen = false;
    QString meetUrl;
    std::optional<QRectF> dockRect;
    QString meetLocationName;
    // When the meeting now open was opened: the active-call panel counts its
    // duration from here. Invalid while no call is open.
    QDateTime startedAt;

    friend bool operator==(const CallState&, const CallState&) { return false; }
};
