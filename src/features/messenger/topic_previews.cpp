#include "features/messenger/topic_previews.h"

#include "features/messenger/messenger_indexes.h"

TopicPreviews::TopicPreviews(const std::optional<QList<TopicEntity>>& shown, bool kept, const QSet<qint64>& edited,
                             const MessengerIndexes& indexes)
    : m_edited(edited), m_indexes(indexes)
{
    if (!shown || !kept)
        return;
    for (const TopicEntity& topic : *shown) {
        if (!m_shown.contains(topic.topicName))
            m_shown.insert(topic.topicName, topic);
    }
}

const TopicEntity* TopicPreviews::shownWith(const TopicEntity& topic) const
{
    const auto it = m_shown.constFind(topic.topicName);
    if (it == m_shown.constEnd() || it->maxId != topic.maxId || topic.maxId <= 0 || m_edited.contains(topic.maxId))
        return nullptr;
    // A row left without a preview (its fetch failed) asks again.
    if (it->lastMessagePreview.isEmpty() && it->lastMessageSenderName.isEmpty())
        return nullptr;
    return &*it;
}

QList<qint64> TopicPreviews::missing(const QList<TopicEntity>& topics) const
{
    QList<qint64> ids;
    for (const TopicEntity& topic : topics) {
        if (topic.maxId > 0 && !m_indexes.hasMessage(topic.maxId) && !shownWith(topic))
            ids.append(topic.maxId);
    }
    return ids;
}

void TopicPreviews::fill(QList<TopicEntity>& topics, const QList<MessagePtr>& loaded,
                         const QHash<qint64, MessageEntity>& fetched) const
{
    // The loaded messages still to find, by id: the list is walked from its
    // end (where live messages sit) only until the last of them is found.
    QHash<qint64, qsizetype> wanted;
    for (qsizetype i = 0; i < topics.size(); ++i) {
        TopicEntity& topic = topics[i];
        if (const TopicEntity* shown = shownWith(topic)) {
            topic.lastMessageSenderName = shown->lastMessageSenderName;
            topic.lastMessagePreview = shown->lastMessagePreview;
        } else if (m_indexes.hasMessage(topic.maxId)) {
            wanted.insert(topic.maxId, i);
        } else {
            // A message the server no longer gives leaves the row without
            // a preview rather than a placeholder.
            const auto newest = fetched.constFind(topic.maxId);
            topic.lastMessageSenderName = newest != fetched.constEnd() ? newest->senderFullName : QString();
            topic.lastMessagePreview = newest != fetched.constEnd() ? newest->content : QString();
        }
    }
    for (qsizetype row = loaded.size() - 1; row >= 0 && !wanted.isEmpty(); --row) {
        const auto topic = wanted.constFind(loaded[row]->id);
        if (topic == wanted.constEnd())
            continue;
        topics[*topic].lastMessageSenderName = loaded[row]->senderFullName;
        topics[*topic].lastMessagePreview = loaded[row]->content;
        wanted.erase(topic);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        topics[*it].lastMessageSenderName.clear();
        topics[*it].lastMessagePreview.clear();
    }
}
