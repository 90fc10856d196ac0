/*
 * Builds the route table once and hands out the same list on each call. Two small builders fill in
 * the fields that their group of routes has in common, so a row states only what differs. Rows
 * refer to each other by name: a child holds its parent's name, while its path already repeats the
 * parent's whole pattern.
 */
#include "navigation/route_definition.h"

namespace {

// The path doubles as the route's name, so a branch route is found by the same string that is its
// location. A branch may own several routes, as 5 does.
RouteDefinition branchRoute(int branch, const char* path, const char* view)
{
    return {QString::fromLatin1(path), QString::fromLatin1(path), {}, branch, PageKind::Standard,
            QString::fromLatin1(view), RouteArguments::None};
}

// Branch is fixed at -1. `parent` takes the parent's name, not its path: "chat-info" passes
// "/group-chat", although that route's pattern is "/group-chat/:chatId/:userIds".
RouteDefinition rootRoute(const char* name, const char* path, PageKind page, const char* view,
                          RouteArguments arguments = RouteArguments::None, const char* parent = "")
{
    return {QString::fromLatin1(name), QString::fromLatin1(path), QString::fromLatin1(parent), -1, page,
            QString::fromLatin1(view), arguments};
}

QList<RouteDefinition> buildTable()
{
    // Position matters, since the table is in matching order. The three channel patterns share a
    // prefix and differ in length: "/channels/7/12" fills chatId and channelId,
    // "/channels/7/12/news" adds topicName "news", and a further "channel_info" segment leads to
    // the info page. Keep branch rows ahead of root rows when adding one.
    return {
        branchRoute(0, "/my-activity", "MyActivity"),
        branchRoute(1, "/messenger", "Messenger"),
        branchRoute(2, "/calendar", "Lk"),
        branchRoute(3, "/mail", "Lk"),
        branchRoute(4, "/calls", "Logs"),
        branchRoute(5, "/profile", "Profile"),
        branchRoute(5, "/profile-info", "ProfilePersonalInfoPage"),
        rootRoute("/chat", "/direct-messages/:chatId/:userId", PageKind::Standard, "Chat", RouteArguments::DirectChat),
        rootRoute("/group-chat", "/group-chat/:chatId/:userIds", PageKind::Standard, "Chat", RouteArguments::GroupChat),
        rootRoute("chat-info", "/group-chat/:chatId/:userIds/chat_info", PageKind::Standard, "InfoPage",
                  RouteArguments::PrivateInfo, "/group-chat"),
        rootRoute("/channel-chat", "/channels/:chatId/:channelId", PageKind::NoTransition, "ChannelChat",
                  RouteArguments::ChannelChat),
        rootRoute("/channel-chat/topic", "/channels/:chatId/:channelId/:topicName", PageKind::Standard, "ChannelChat",
                  RouteArguments::ChannelChat),
        rootRoute("channel-info", "/channels/:chatId/:channelId/:topicName/channel_info", PageKind::Standard,
                  "InfoPage", RouteArguments::ChannelInfo, "/channel-chat/topic"),
        rootRoute("/all-services", "/all-services", PageKind::Standard, "AllServicesPage", RouteArguments::AllServices),
        rootRoute("/", "/", PageKind::Fade, "Splash"),
        rootRoute("/paste-base-url", "/paste-base-url", PageKind::Standard, "PasteBaseUrl"),
        rootRoute("/auth", "/auth", PageKind::Fade, "Auth"),
        rootRoute("/paste-token", "/auth/paste-token", PageKind::Standard, "PasteCode", RouteArguments::None,
                  "/auth"),
        rootRoute("/image-full-screen", "/image-full-screen", PageKind::Fade, "ImageFullScreen",
                  RouteArguments::ImageFullScreen),
        rootRoute("/video-full-screen", "/video-full-screen", PageKind::Fade, "AuthorizedVideoFullScreenPage",
                  RouteArguments::VideoFullScreen),
        rootRoute("/call", "/call", PageKind::Standard, "CallWebViewPage", RouteArguments::Call),
        rootRoute("/force-update", "/force-update", PageKind::Standard, "UpdateForce"),
        rootRoute("/theme-settings", "/theme-settings", PageKind::Standard, "ThemeSettings"),
        rootRoute("/logs-screen", "/logs-screen", PageKind::Standard, "LogsScreen"),
        rootRoute("/starred", "/starred", PageKind::Standard, "Starred"),
        rootRoute("/mentions", "/mentions", PageKind::Standard, "Mentions"),
        rootRoute("/reactions", "/reactions", PageKind::Standard, "Reactions"),
        rootRoute("/drafts", "/drafts", PageKind::Standard, "Drafts"),
    };
}

} // namespace

const QList<RouteDefinition>& routeTable()
{
    // Built on the first call; C++ makes that initialization happen once even with concurrent
    // callers. The returned reference stays valid because the list is never rebuilt.
    static const QList<RouteDefinition> table = buildTable();
    return table;
}
