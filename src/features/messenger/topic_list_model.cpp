/*
 * Turns the topics that the holder's state has for one channel into sorted rows. A state change
 * and a newly chosen channel both lead to follow(), which looks the chat up again, passes its
 * topics to show() and then compares title, chat id and colour with the stored ones to decide on a
 * signal. Rows carry the unconverted preview, so roleData() styles it with whatever mention colour
 * is set when a view reads it.
 */
#include "features/messenger/topic_list_model.h"

#include "features/messenger/messenger_cubit.h"

#include <algorithm>

TopicListModel::TopicListModel(const MessengerCubit* holder, QObject* parent)
    : DiffingListModel(parent), m_holder(holder)
{
    connect(holder, &CubitBase::stateChanged, this, &TopicListModel::follow);
}

void TopicListModel::showChannel(std::optional<qint64> channelId)
{
    if (channelId == m_channelId)
        return;
    m_channelId = channelId;
    // The title, id and colour are brought up to date first, so a listener of channelChanged reads
    // the new channel's values. The signal below is still needed: going from no channel to one
    // without a chat leaves title "" and id -1, so follow() sees no difference although isShown()
    // has turned true.
    follow();
    Q_EMIT channelChanged();
}

void TopicListModel::follow()
{
    const ChatEntity* chat = m_channelId ? m_holder->chatOfChannel(*m_channelId) : nullptr;
    const QString title = chat ? chat->displayTitle : QString();
    const double chatId = chat ? double(chat->chatId) : -1;
    const QString color = chat ? chat->colorString.value_or(QString()) : QString();
    // A chat that is absent or has no topics yet gives an empty list, which clears the rows of the
    // channel shown before.
    show(chat && chat->topics ? *chat->topics : QList<TopicEntity>());
    // The state also changes for reasons that leave these three values alone; comparing them keeps
    // bindings from being evaluated again each time.
    if (title != m_channelTitle || chatId != m_chatId || color != m_channelColor) {
        m_channelTitle = title;
        m_chatId = chatId;
        m_channelColor = color;
        Q_EMIT channelChanged();
    }
}

QHash<int, QByteArray> TopicListModel::roleNames() const
{
    return {{NameRole, "name"},       {UnreadCountRole, "unreadCount"}, {MutedRole, "muted"},
            {SenderNameRole, "senderName"}, {PreviewRole, "preview"}};
}

void TopicListModel::show(const QList<TopicEntity>& topics)
{
    // Newest first, by highest message id.
    QList<const TopicEntity*> sorted;
    sorted.reserve(topics.size());
    for (const TopicEntity& topic : topics)
        sorted.append(&topic);
    // Pointers are sorted to avoid moving whole entities; they stay valid because the source list
    // is not touched here. Equal ids keep their given order: 7, 9, 7 becomes 9, then the first 7,
    // then the second.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TopicEntity* a, const TopicEntity* b) { return a->maxId > b->maxId; });
    QList<ShownTopic> rows;
    rows.reserve(topics.size());
    for (const TopicEntity* topic : std::as_const(sorted))
        rows.append({topic->topicName, int(topic->unreadMessages.size()),
                     topic->visibilityPolicy == TopicVisibilityPolicy::muted, topic->lastMessageSenderName,
                     topic->maxId, topic->lastMessagePreview});
    setRows(rows);
}

QVariant TopicListModel::roleData(const ShownTopic& row, int role) const
{
    switch (role) {
    case NameRole: return row.name;
    case UnreadCountRole: return row.unreadCount;
    case MutedRole: return row.muted;
    case SenderNameRole: return row.senderName;
    case PreviewRole: return m_previews.styledText(row.maxId, row.previewHtml, m_mentionColor);
    default: return {};
    }
}

QList<int> TopicListModel::changedRoles(const ShownTopic& before, const ShownTopic& after) const
{
    QList<int> roles;
    for (const int role : namedRoles()) {
        const bool differs = role == PreviewRole
                                 ? before.maxId != after.maxId || before.previewHtml != after.previewHtml
                                 : roleData(before, role) != roleData(after, role);
        if (differs)
            roles.append(role);
    }
    return roles;
}

void TopicListModel::setMentionColor(const QColor& color)
{
    if (color == m_mentionColor)
        return;
    m_mentionColor = color;
    // An empty list has no last row to name in the range, so only the colour's own signal goes
    // out.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {PreviewRole});
    Q_EMIT mentionColorChanged();
}
