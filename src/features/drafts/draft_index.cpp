/*
 * Fills two hashes once and answers each chat from one of them. Conversation keys are built the
 * same way for storing and for finding, with the own user id given at construction, so a change of
 * user or drafts needs a new index.
 */
#include "features/drafts/draft_index.h"

#include "domain/drafts/entities/draft_entity_matcher.h"

#include <algorithm>

DraftIndex::DraftIndex(const QList<DraftEntity>& drafts, std::optional<qint64> ownUserId) : m_ownUserId(ownUserId)
{
    // As the conversation look-up: a direct draft is a conversation's, a
    // channel draft a channel's, whatever ids the two share.
    for (const DraftEntity& draft : drafts) {
        if (draft.type == DraftType::private_) {
            const QList<qint64> key = conversationKey(draft.to);
            // Without this check a later draft would replace the first one.
            if (!m_byConversation.contains(key))
                m_byConversation.insert(key, draft.content);
        } else if (draft.type == DraftType::stream && draft.to.size() == 1) {
            m_byChannel[draft.to.first()].append({draft.topic, draft.content});
        }
    }
}

QList<qint64> DraftIndex::conversationKey(const QList<qint64>& userIds) const
{
    QList<qint64> key = DraftEntityMatcher::recipientsOf(userIds, m_ownUserId);
    std::sort(key.begin(), key.end());
    return key;
}

QString DraftIndex::textFor(const ChatEntity& chat, const std::optional<QString>& exceptTopic) const
{
    if (chat.dmIds)
        return m_byConversation.value(conversationKey(*chat.dmIds));
    if (!chat.channelId)
        return {};
    const auto found = m_byChannel.constFind(*chat.channelId);
    if (found == m_byChannel.constEnd())
        return {};
    // With topics "a" and "b" in that order, excepting "a" gives the text of "b"; excepting
    // nothing gives that of "a".
    for (const auto& [topic, text] : *found) {
        if (!exceptTopic || topic != *exceptTopic)
            return text;
    }
    return {};
}
