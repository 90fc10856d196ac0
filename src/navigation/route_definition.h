#pragma once

#include <QList>
#include <QString>

// How a page enters and leaves its navigator.
enum class PageKind {
    Standard,      // the platform's default transition
    Fade,          // 300 ms fade in and out
    NoTransition,  // shown and removed at once
};

// Which rule turns a match's path parameters and extra into view arguments.
enum class RouteArguments {
    None,
    DirectChat,
    GroupChat,
    ChannelChat,
    ImageFullScreen,
    VideoFullScreen,
    Call,
    PrivateInfo,
    ChannelInfo,
    AllServices,
};

// One entry of the route table.
struct RouteDefinition {
    QString name;
    // The full pattern ("/channels/:chatId/:channelId"); child routes carry
    // their parent's path in front of their own.
    QString path;
    // The parent route's name for children, else empty.
    QString parent;
    // 0..5 for the routes of the shell's branches; -1 for the root navigator.
    int branch = -1;
    PageKind page = PageKind::Standard;
    // The QML type that shows the route; a missing type shows an empty page.
    QString view;
    RouteArguments arguments = RouteArguments::None;
};

// The program's routes in matching order: the shell's branch routes first,
// then the root routes.
const QList<RouteDefinition>& routeTable();
