#pragma once

#include "domain/chats/entities/chat_entity.h"

#include <QObject>
#include <functional>
#include <optional>

class DraftsCubit;

// How the drafts page opens a conversation (the conversations' own opener
// in the program, a recorder in tests). The layout is a ScreenSize index.
class ChatOpening {
public:
    virtual ~ChatOpening() = default;
    virtual void openChat(int layout, qint64 chatId, const QList<qint64>& userIds) = 0;
    virtual void openChannel(int layout, qint64 channelId, const QString& topicName) = 0;
};

// The drafts page's Open: the draft's chat in the messenger's list (a
// private draft's chat holds its recipients and the own user), opened by its
// members or as the channel's topic. A chat not in the list opens nothing.
class DraftOpener : public QObject {
    Q_OBJECT
public:
    using ChatsReader = std::function<QList<ChatEntity>()>;
    using OwnIdReader = std::function<qint64()>;

    DraftOpener(const DraftsCubit* drafts, ChatsReader chats, OwnIdReader ownId, std::shared_ptr<ChatOpening> opening,
                QObject* parent = nullptr);

    // Whether a chat was found and opened.
    Q_INVOKABLE bool open(double draftId, int layout);

private:
    const DraftsCubit* m_drafts;
    ChatsReader m_chats;
    OwnIdReader m_ownId;
    std::shared_ptr<ChatOpening> m_opening;
};
