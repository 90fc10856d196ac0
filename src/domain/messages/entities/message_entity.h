#pragma once

#include "core/enums/message_type.h"
#include "domain/messages/entities/display_recipient.h"
#include "domain/messages/entities/reaction_details.h"
#include "domain/messages/entities/reaction_entity.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// One chat message as every screen sees it.
struct MessageEntity {
    qint64 id = -1;
    bool isMeMessage = false;
    std::optional<QString> avatarUrl;
    QString content;
    qint64 senderId = 0;
    QString senderFullName;
    DisplayRecipient displayRecipient;
    std::optional<QList<QString>> flags;
    MessageType type = MessageType::stream;
    std::optional<qint64> streamId;
    QString subject;
    qint64 timestamp = 0;
    QList<ReactionEntity> reactions;
    qint64 recipientId = -1;
    // Where an own message is on its way: a copy written here before the
    // server listed it (`sending`), one the server is known not to have
    // (`failed`), or a message as the server has it.
    enum class Delivery { delivered, sending, failed };
    Delivery delivery = Delivery::delivered;
    // The name this program gave an own message when it sent it; empty for
    // messages read from the server.
    QString localId;

    // The placeholder of skeleton rows and of look-ups that find nothing.
    static MessageEntity fake(bool isMe = false, std::optional<QString> content = std::nullopt);

    bool isUnread() const;
    bool isMentioned() const;
    bool isCall() const;
    // The meeting name of a call message's first link; nothing for other messages.
    std::optional<QString> callName() const;
    QDateTime messageDate() const;
    // The channel name, the group's member names, or the sender's name.
    QString displayTitle() const;
    // Emoji name to its details, in the order emojis first appear.
    std::vector<std::pair<QString, ReactionDetails>> aggregatedReactions() const;
    QString makeForwardedContent() const;

    // A copy with the given fields replaced; absent arguments keep the old value.
    MessageEntity copyWith(std::optional<QString> avatarUrl = std::nullopt,
                           std::optional<QString> content = std::nullopt,
                           std::optional<QList<QString>> flags = std::nullopt,
                           std::optional<QList<ReactionEntity>> reactions = std::nullopt) const;

    // The notification payload form, keys in declaration order.
    QJsonObject toJson() const;
    QByteArray toJsonText() const;
    // Lenient reader of that form (see the .cpp for what each key accepts).
    static MessageEntity fromJson(const QJsonObject& json);

    // The sender's name takes no part in equality.
    friend bool operator==(const MessageEntity& a, const MessageEntity& b);
    friend bool operator!=(const MessageEntity& a, const MessageEntity& b) { return !(a == b); }
};

size_t qHash(const MessageEntity& message, size_t seed = 0);
