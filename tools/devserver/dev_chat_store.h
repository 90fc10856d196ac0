#pragma once

#include "devserver/dev_channel_state.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace devserver {

class Organization;

// What the chat endpoints keep per user beside the account itself.
struct UserProfile {
    QString timezone = QStringLiteral("UTC");
    bool isBot = false;
    QString dateJoined = QStringLiteral("2024-01-01T00:00:00+00:00");
    QJsonObject profileData;  // field id (decimal text) -> {"value": ..., "rendered_value": ...}
    QString presenceStatus;   // "" when never reported
    qint64 presenceTimestamp = 0;
    qint64 lastActiveTimestamp = 0;  // the last report of "active"
};

struct Channel {
    qint64 id = 0;
    QString name;
    QString description;
    qint64 recipientId = 0;
    qint64 dateCreated = 0;
    std::optional<qint64> creatorId;  // none for the seeded channels
};

struct Reaction {
    QString emojiName;
    QString emojiCode;
    QString reactionType;
    qint64 userId = 0;
};

struct ChatMessage {
    qint64 id = 0;
    qint64 senderId = 0;
    bool isStream = true;
    qint64 streamId = 0;
    QString topic;
    QList<qint64> participants;  // direct messages: every participant, sorted, sender included
    QString raw;
    qint64 timestamp = 0;
    qint64 recipientId = 0;
    QHash<qint64, QSet<QString>> flags;  // per user
    QList<Reaction> reactions;
    std::optional<qint64> lastEditTimestamp;   // the last change of content
    std::optional<qint64> lastMovedTimestamp;  // the last change of channel or topic
};

// Channels, messages with per-user flags and reactions, and the presence of
// the organization's users: the in-memory data of the chat endpoints.
class ChatStore {
public:
    Channel& addChannel(const QString& name, const QString& description = {});
    Channel* channel(qint64 id);
    Channel* channelByName(const QString& name);
    const QList<Channel>& channels() const { return m_channels; }

    // Adds a message as sent now (or at `timestamp`); the sender has it read.
    ChatMessage& addStreamMessage(const Organization& organization, qint64 senderId, qint64 streamId,
                                  const QString& topic, const QString& raw, std::optional<qint64> timestamp = {});
    ChatMessage& addDirectMessage(const Organization& organization, qint64 senderId, QList<qint64> recipientIds,
                                  const QString& raw, std::optional<qint64> timestamp = {});
    // A prepared message, stored as it is (flags, mentions and reactions
    // included) with the next id and its chat's recipient id: seeding a
    // large history without per-message work.
    ChatMessage& addSeededMessage(ChatMessage message);
    void reserveMessages(qsizetype count) { m_messages.reserve(count); }
    ChatMessage* message(qint64 id);
    bool removeMessage(qint64 id);
    // Oldest first: ids only grow, so a message is found by bisection.
    QList<ChatMessage>& messages() { return m_messages; }

    UserProfile& profile(qint64 userId) { return m_profiles[userId]; }
    qint64 nextPresenceUpdateId() { return ++m_presenceUpdateId; }
    qint64 lastPresenceUpdateId() const { return m_presenceUpdateId; }

    // A channel's subscribers: its member list, or every active user for a
    // channel without one (the seeded channels).
    QList<qint64> channelMembers(const Organization& organization, qint64 streamId) const;

    // Whether a user may see a message (channels are open to everyone here).
    static bool isVisibleTo(const ChatMessage& message, qint64 userId);
    // Flags the sender's mentions give their targets.
    static void applyMentions(const Organization& organization, ChatMessage& message);

    // Memberships, subscription settings, topic visibility and drafts.
    ChannelState channelState;

private:
    qint64 directRecipientId(const QList<qint64>& participants);
    QList<ChatMessage>::iterator findMessage(qint64 id);

    QList<Channel> m_channels;
    QHash<qint64, qsizetype> m_channelIndex;  // id -> position in m_channels
    QList<ChatMessage> m_messages;
    QHash<qint64, UserProfile> m_profiles;
    QHash<QString, qint64> m_directRecipientIds;
    qint64 m_nextChannelId = 1;
    qint64 m_nextMessageId = 100;
    qint64 m_nextRecipientId = 500;
    qint64 m_presenceUpdateId = 0;
};

} // namespace devserver
