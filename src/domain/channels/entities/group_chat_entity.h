#pragma once

#include "domain/messages/entities/recipient_entity.h"

#include <QList>

// One group direct chat of the direct-message list.
struct GroupChatEntity {
    qint64 groupId = 0;               // GroupChatUtils::computeGroupIdFromUserIds over the members
    QList<RecipientEntity> members;   // ordered by full name
    int unreadCount = 0;

    bool operator==(const GroupChatEntity&) const = default;
};

size_t qHash(const GroupChatEntity& chat, size_t seed = 0);
