#pragma once

#include "../../services/real_time/real_time_test_rig.h"
#include "features/channel_chat/channel_chat_cubit.h"
#include "features/chat/chat_cubit.h"

#include <QUrlQuery>
#include <memory>

class HttpClient;
class MessagesRepository;
class MemoryPreferencesStore;

// One devserver per organization (ids 1, 2, ...), each with the demo user,
// Ann, Bob and Cid and the channel "general"; the shared client signed in to
// every one of them and following the selected organization, as the
// switcher leaves it; the real chains under the conversation holders, and a
// hub whose connections are real event queues when opened.
class ConversationRig {
public:
    explicit ConversationRig(int organizations = 1);
    ~ConversationRig();

    DevServer& server(qint64 organizationId = 1);
    // Makes the organization current the way the switcher does.
    void select(qint64 organizationId);
    // Opens the organization's event queue and waits until it is live.
    void connect(qint64 organizationId);

    // Over the real messages chain unless another repository is given.
    std::unique_ptr<ChatCubit> makeChatCubit(int readMarkDebounceMs = 50,
                                             std::shared_ptr<MessagesRepository> messages = nullptr);
    std::unique_ptr<ChannelChatCubit> makeChannelChatCubit(int readMarkDebounceMs = 50);
    // The writers of an organization over the shared client pinned to it, as the program builds them.
    ConversationWritersFor writersFor() const;

    // The history requests a server received, as decoded queries.
    QList<QUrlQuery> historyRequests(qint64 organizationId = 1) const;
    // The read-flag requests a server received, as their "messages" lists.
    QList<QList<qint64>> readMarks(qint64 organizationId = 1) const;
    // The messages a server holds, as "topic: text" or the text of a direct one.
    QStringList storedTexts(qint64 organizationId = 1);

    // Stores a message directly (no event) and returns its id.
    qint64 postDirect(qint64 sender, const QList<qint64>& to, const QString& text, qint64 organizationId = 1);
    qint64 postInGeneral(qint64 sender, const QString& topic, const QString& text, qint64 organizationId = 1);

    qint64 demoId = 0;
    qint64 annId = 0;
    qint64 bobId = 0;
    qint64 cidId = 0;
    qint64 generalId = 0;

    // The holders' timings, but for the read-mark pause each is made with.
    ConversationTimings timings;
    ConversationTimings timingsWith(int readMarkDebounceMs) const
    {
        ConversationTimings made = timings;
        made.readMarkDebounceMs = readMarkDebounceMs;
        return made;
    }
    // The shared client again, its requests timing out after `timeout`
    // (holders made from now on use it).
    void setReceiveTimeout(std::chrono::milliseconds timeout);

    RealTimeTestRig realTime;
    std::shared_ptr<MemoryPreferencesStore> preferences;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<MultiPollingService> hub;

private:
    QList<qint64> m_connected;
};

// Event records as a connection delivers them, stamped with an organization.
namespace conversation_events {
MessageEventPtr directMessage(qint64 organizationId, qint64 id, const QList<qint64>& recipients,
                              const QList<QString>& flags = {});
MessageEventPtr channelMessage(qint64 organizationId, qint64 id, qint64 channelId, const QString& channel,
                               const QString& topic);
UpdateMessageEventPtr edit(qint64 organizationId, qint64 id, const QString& rendered);
// Messages moved from a topic of a channel to another topic (change_all).
UpdateMessageEventPtr move(qint64 organizationId, QList<qint64> ids, qint64 streamId, const QString& from,
                           const QString& to);
DeleteMessageEventPtr deletion(qint64 organizationId, qint64 id);
ReactionEventPtr reaction(qint64 organizationId, qint64 id, ReactionOp op, qint64 userId, const QString& emoji);
UpdateMessageFlagsEventPtr flags(qint64 organizationId, QList<qint64> ids, MessageFlag flag, UpdateMessageFlagsOp op);
TypingEventPtr typing(qint64 organizationId, qint64 senderId, TypingEventOp op);
} // namespace conversation_events
