/*
 * Turns a request for a conversation into either a selection in the messenger's pane or a push on
 * the router, depending on the layout. The overloads for QML convert their arguments and call the
 * typed ones, so the choice is made in one place. The messenger is asked for anew on each call and
 * never kept, since the provider may give none.
 */
#include "features/messages/conversation_opener.h"

#include "navigation/holders/messenger_chats.h"
#include "navigation/app_router.h"

#include <QStringList>
#include <algorithm>

namespace {

// Every conversation route starts without a known unread count.
QVariant conversationExtra()
{
    // The key is present with an invalid value, which tells an unknown count apart from a count of
    // 0.
    return QVariantMap{{QStringLiteral("unreadMessagesCount"), QVariant()}};
}

// The ids 7 and 12 give "7,12"; an empty set gives an empty text.
QString joinedIds(const OrderedIdSet& ids)
{
    QStringList parts;
    for (const qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

} // namespace

ConversationOpener::ConversationOpener(AppRouter& router, MessengerProvider messenger, QObject* parent)
    : QObject(parent), m_router(router), m_messenger(std::move(messenger))
{
}

ConversationOpener::~ConversationOpener() = default;

void ConversationOpener::openChat(ScreenSize layout, qint64 chatId, const OrderedIdSet& userIds, bool replace)
{
    if (!isMobileLayout(layout)) {
        // The provider itself may be empty, or it may return null; both end here without opening
        // anything.
        if (MessengerChats* messenger = m_messenger ? m_messenger() : nullptr)
            messenger->createEmptyChat(userIds);
        return;
    }
    const QVariantMap params{{QStringLiteral("userIds"), joinedIds(userIds)},
                             {QStringLiteral("chatId"), QString::number(chatId)}};
    const QString route = QStringLiteral("/group-chat");
    if (replace)
        m_router.pushReplacementNamed(route, params, conversationExtra());
    else
        m_router.pushNamed(route, params, conversationExtra());
}

void ConversationOpener::openChannel(ScreenSize layout, qint64 channelId, const std::optional<QString>& topicName,
                                     bool replace)
{
    // Needed in narrow layouts too: the route takes a chat id, which is looked up in the
    // messenger's list by channel id.
    MessengerChats* messenger = m_messenger ? m_messenger() : nullptr;
    if (!messenger)
        return;
    const QList<ChatEntity> chats = messenger->chats();
    const auto chat = std::find_if(chats.begin(), chats.end(),
                                   [&](const ChatEntity& c) { return c.channelId == channelId; });
    if (chat == chats.end())
        return;
    if (!isMobileLayout(layout)) {
        // The topic goes on as given, so an empty text is not turned into an absent topic on this
        // path.
        messenger->selectChat(*chat, topicName);
        return;
    }
    QVariantMap params{{QStringLiteral("chatId"), QString::number(chat->chatId)},
                       {QStringLiteral("channelId"), QString::number(channelId)}};
    // This return comes before the replace flag is looked at, so the flag counts for topic routes
    // only.
    if (!topicName || topicName->isEmpty()) {
        m_router.pushNamed(QStringLiteral("/channel-chat"), params, conversationExtra());
        return;
    }
    params.insert(QStringLiteral("topicName"), *topicName);
    const QString route = QStringLiteral("/channel-chat/topic");
    if (replace)
        m_router.pushReplacementNamed(route, params, conversationExtra());
    else
        m_router.pushNamed(route, params, conversationExtra());
}

void ConversationOpener::openUserChat(int layout, qint64 userId, qint64 ownUserId)
{
    OrderedIdSet ids;
    // The own id goes in first when it is known and differs from the user's. Own 5 and user 9 give
    // 5, 9; own -1 and user 9 give just 9, as does a chat with oneself.
    if (ownUserId >= 0 && ownUserId != userId)
        ids.insert(ownUserId);
    ids.insert(userId);
    // This compares positions in the ScreenSize enum. openChat() then makes its own choice between
    // pane and route, with -1 as there is no chat id.
    if (ScreenSize(layout) < ScreenSize::lTablet) {
        openChat(ScreenSize(layout), -1, ids);
        return;
    }
    // The direct chat with exactly these members, when the list has it.
    qsizetype unread = 0;
    if (MessengerChats* messenger = m_messenger ? m_messenger() : nullptr) {
        for (const ChatEntity& chat : messenger->chats()) {
            // Chats of another type or without member ids are passed over. With no match, or no
            // messenger, the count stays 0.
            if (chat.type == ChatType::direct && chat.dmIds && OrderedIdSet::fromList(*chat.dmIds) == ids) {
                unread = chat.unreadMessages.size();
                break;
            }
        }
    }
    // The chat id is "-1" even when the direct chat was found above; the route is given the user's
    // id instead.
    m_router.pushNamed(QStringLiteral("/chat"),
                       QVariantMap{{QStringLiteral("chatId"), QStringLiteral("-1")},
                                   {QStringLiteral("userId"), QString::number(userId)}},
                       QVariantMap{{QStringLiteral("unreadMessagesCount"), qint64(unread)}});
}

void ConversationOpener::openChat(int layout, qint64 chatId, const QVariantList& userIds, bool replace)
{
    OrderedIdSet ids;
    // An entry that does not convert to a number becomes id 0, as toLongLong() gives 0 on failure.
    for (const QVariant& id : userIds)
        ids.insert(id.toLongLong());
    openChat(ScreenSize(layout), chatId, ids, replace);
}

void ConversationOpener::openChannel(int layout, qint64 channelId, const QVariant& topicName, bool replace)
{
    // QML's undefined arrives as an invalid variant and its null as a valid one holding null, so
    // both tests are needed to get no topic.
    const bool hasTopic = topicName.isValid() && !topicName.isNull();
    openChannel(ScreenSize(layout), channelId, hasTopic ? std::optional<QString>(topicName.toString()) : std::nullopt,
                replace);
}
