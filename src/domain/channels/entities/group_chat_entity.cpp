/*
 * Hashes a group chat over the three fields its equality compares, folding the members in list
 * order.
 */
#include "domain/channels/entities/group_chat_entity.h"

#include <QHashFunctions>

size_t qHash(const GroupChatEntity& chat, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, chat.groupId);
    for (const RecipientEntity& member : chat.members)
        seed = combine(seed, member);
    return combine(seed, chat.unreadCount);
}
