#pragma once

#include "core/models/screen_size.h"
#include "core/utils/ordered_id_set.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class AppRouter;
class MessengerChats;

// The one way a screen or dialog opens a direct, group, channel or topic
// conversation. Wide layouts show it in the messenger's pane; narrow ones
// (tablet and below) push its route, or put it in place of the top route.
// The messenger holder is reached through a provider, as it may not exist
// yet; without it the wide layout opens nothing.
class ConversationOpener : public QObject {
    Q_OBJECT
public:
    using MessengerProvider = std::function<MessengerChats*()>;

    ConversationOpener(AppRouter& router, MessengerProvider messenger, QObject* parent = nullptr);
    ~ConversationOpener() override;

    // Narrow: "/group-chat" with the ids in the set's order. Wide: the
    // messenger shows the users' conversation by their ids; the chat id is
    // not used there. Callers without a chat id pass -1.
    void openChat(ScreenSize layout, qint64 chatId, const OrderedIdSet& userIds, bool replace = false);
    // Opens the first chat of the messenger's list with this channel id; a
    // channel not (yet) in the list opens nothing. A blank topic opens the
    // whole channel, which is always pushed.
    void openChannel(ScreenSize layout, qint64 channelId, const std::optional<QString>& topicName,
                     bool replace = false);

    // A user's card asks for the chat with that user. Tablets up to lTablet
    // push "/chat" with the user's id and the unread count of the direct
    // chat with them; wider layouts show the conversation of the own user
    // and them in the messenger's pane (the caller shows the messenger).
    Q_INVOKABLE void openUserChat(int layout, qint64 userId, qint64 ownUserId);

    // For QML: the layout is a ScreenSize index, the ids a list of numbers,
    // the topic a text or null.
    Q_INVOKABLE void openChat(int layout, qint64 chatId, const QVariantList& userIds, bool replace = false);
    Q_INVOKABLE void openChannel(int layout, qint64 channelId, const QVariant& topicName, bool replace = false);

private:
    AppRouter& m_router;
    MessengerProvider m_messenger;
};
