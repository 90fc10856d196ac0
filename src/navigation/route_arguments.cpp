/*
 * Turns the text parameters and the extra value of a matched page into the typed arguments its
 * view receives, following the rule of its route. Each rule starts from fresh arguments, so
 * nothing set earlier leaks into the view. The chat rules parse their ids first, and a malformed
 * one turns the page into the error page; the media and call rules read only the extra value and
 * raise no error when it is missing.
 */
#include "navigation/route_arguments.h"

#include "navigation/route_match.h"

#include <QRegularExpression>
#include <optional>

namespace {

// Accepts an optional minus and 1 to 18 digits: "-5" gives -5, while "", "+5" and "12a" give none.
// Eighteen digits always fit a qint64, so the conversion cannot overflow.
std::optional<qint64> decimal(const QVariant& text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,18}$"));
    const QString value = text.toString();
    if (!digits.match(value).hasMatch())
        return std::nullopt;
    return value.toLongLong();
}

// The unread count the conversation routes start with: the extra map's
// "unreadMessagesCount" when present and not null, else 0.
qint64 unreadCount(const QVariant& extra)
{
    const QVariantMap map = extra.toMap();
    const QVariant value = map.value(QStringLiteral("unreadMessagesCount"));
    return value.isValid() && !value.isNull() ? value.toLongLong() : 0;
}

// Replaces all arguments, so ids already stored before the failing one do not reach the error
// view.
void fail(RouteMatch& page, const QString& why)
{
    page.isError = true;
    page.error = why;
    page.view = QStringLiteral("RouterErrorPage");
    page.arguments = {{QStringLiteral("error"), why}};
}

// On false the page is already the error page and the caller must add nothing more. A missing
// parameter reads as empty text and fails like a malformed one.
bool requireId(RouteMatch& page, const QString& key)
{
    const auto id = decimal(page.params.value(key));
    if (!id) {
        fail(page, QStringLiteral("Invalid %1: \"%2\"").arg(key, page.params.value(key).toString()));
        return false;
    }
    page.arguments.insert(key, *id);
    return true;
}

void groupChat(RouteMatch& page)
{
    if (!requireId(page, QStringLiteral("chatId")))
        return;
    QVariantList ids;
    const QString text = page.params.value(QStringLiteral("userIds")).toString();
    // Empty parts are skipped: "3,,5" gives 3 and 5, and empty text gives an empty list without an
    // error. One bad part, as in "3,x", fails the whole page.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto id = decimal(part);
        if (!id)
            return fail(page, QStringLiteral("Invalid userIds: \"%1\"").arg(text));
        ids.append(*id);
    }
    page.arguments.insert(QStringLiteral("userIds"), ids);
    page.arguments.insert(QStringLiteral("unreadMessagesCount"), unreadCount(page.extra));
}

} // namespace

void applyRouteArguments(RouteMatch& page, RouteArguments rule)
{
    const QVariantMap extraMap = page.extra.toMap();
    switch (rule) {
    case RouteArguments::DirectChat:
        page.arguments.clear();
        if (requireId(page, QStringLiteral("chatId")) && requireId(page, QStringLiteral("userId"))) {
            // The single user moves into a one-element list, so user 12 arrives as userIds [12],
            // the same form a group chat uses.
            page.arguments.insert(QStringLiteral("userIds"), QVariantList{page.arguments.take(QStringLiteral("userId"))});
            page.arguments.insert(QStringLiteral("unreadMessagesCount"), unreadCount(page.extra));
            // Desktop and laptop widths show the conversation beside the
            // chat list instead of this page.
            page.arguments.insert(QStringLiteral("hiddenOnWideLayouts"), true);
        }
        return;
    case RouteArguments::GroupChat:
        page.arguments.clear();
        return groupChat(page);
    case RouteArguments::ChannelChat:
        page.arguments.clear();
        if (requireId(page, QStringLiteral("chatId")) && requireId(page, QStringLiteral("channelId"))) {
            const QVariant topic = page.params.value(QStringLiteral("topicName"));
            // The key is present even when the route has no topic; its value is then an invalid
            // variant.
            page.arguments.insert(QStringLiteral("topicName"), topic.isValid() ? topic : QVariant());
            page.arguments.insert(QStringLiteral("unreadMessagesCount"), unreadCount(page.extra));
        }
        return;
    case RouteArguments::ImageFullScreen:
        page.arguments = {{QStringLiteral("imageUrl"), extraMap.value(QStringLiteral("imageUrl")).toString()},
                          {QStringLiteral("bytes"), extraMap.value(QStringLiteral("bytes"))}};
        return;
    case RouteArguments::VideoFullScreen: {
        const QString url = extraMap.value(QStringLiteral("fileUrl")).toString().trimmed();
        page.arguments = {{QStringLiteral("fileUrl"), url}};
        // The key follows the trimmed URL, so different videos get different page keys and
        // surrounding spaces make no difference.
        page.pageKey = QStringLiteral("video:") + url;
        return;
    }
    case RouteArguments::Call: {
        const QString url = page.extra.toString();
        page.arguments = {{QStringLiteral("meetUrl"), url}};
        // Without a meeting URL the page keeps its place but has no view; it is not marked as an
        // error.
        if (url.isEmpty())
            page.view.clear();
        return;
    }
    case RouteArguments::PrivateInfo:
        page.arguments = {{QStringLiteral("channel"), false}};
        return;
    case RouteArguments::ChannelInfo:
        page.arguments = {{QStringLiteral("channel"), true}};
        return;
    case RouteArguments::AllServices:
        page.arguments = {{QStringLiteral("isPersonalAccount"), false}};
        return;
    case RouteArguments::None:
        page.arguments.clear();
        return;
    }
}
