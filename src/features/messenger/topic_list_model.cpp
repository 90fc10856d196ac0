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
    follow();
    Q_EMIT channelChanged();
}

void TopicListModel::follow()
{
    const ChatEntity* chat = m_channelId ? m_holder->chatOfChannel(*m_channelId) : nullptr;
    const QString title = chat ? chat->displayTitle : QString();
    show(chat && chat->topics ? *chat->topics : QList<TopicEntity>());
    if (title != m_channelTitle) {
        m_channelTitle = title;
        Q_EMIT channelChanged();
    }
}

QHash<int, QByteArray> TopicListModel::roleNames() const
{
    return {{NameRole, "name"}, {UnreadCountRole, "unreadCount"}, {MutedRole, "muted"}};
}

void TopicListModel::show(const QList<TopicEntity>& topics)
{
    // Newest first, by highest message id.
    QList<const TopicEntity*> sorted;
    sorted.reserve(topics.size());
    for (const TopicEntity& topic : topics)
        sorted.append(&topic);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TopicEntity* a, const TopicEntity* b) { return a->maxId > b->maxId; });
    QList<ShownTopic> rows;
    rows.reserve(topics.size());
    for (const TopicEntity* topic : std::as_const(sorted))
        rows.append({topic->topicName, int(topic->unreadMessages.size()),
                     topic->visibilityPolicy == TopicVisibilityPolicy::muted});
    setRows(rows);
}

QVariant TopicListModel::roleData(const ShownTopic& row, int role) const
{
    switch (role) {
    case NameRole: return row.name;
    case UnreadCountRole: return row.unreadCount;
    case MutedRole: return row.muted;
    default: return {};
    }
}
