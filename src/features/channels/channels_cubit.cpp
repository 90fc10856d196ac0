#include "features/channels/channels_cubit.h"

#include "services/real_time/real_time_service.h"

#include <algorithm>

namespace {

ChannelEntity* channelOf(QList<ChannelEntity>& channels, qint64 streamId)
{
    auto it = std::find_if(channels.begin(), channels.end(),
                           [streamId](const ChannelEntity& c) { return c.streamId == streamId; });
    return it == channels.end() ? nullptr : &*it;
}

TopicEntity* topicOf(ChannelEntity& channel, const QString& name)
{
    auto it = std::find_if(channel.topics.begin(), channel.topics.end(),
                           [&name](const TopicEntity& t) { return t.topicName == name; });
    return it == channel.topics.end() ? nullptr : &*it;
}

} // namespace

ChannelsCubit::ChannelsCubit(std::shared_ptr<RealTimeService> service, ChannelsState initial, QObject* parent)
    : Cubit<ChannelsState>(std::move(initial), parent), m_service(std::move(service))
{
    track(connect(m_service.get(), &RealTimeService::messageEvent, this, &ChannelsCubit::onMessage));
    track(connect(m_service.get(), &RealTimeService::messageFlagsEvent, this, &ChannelsCubit::onMessageFlags));
    track(connect(m_service.get(), &RealTimeService::deleteMessageEvent, this, &ChannelsCubit::onDeleteMessage));
    track(connect(m_service.get(), &RealTimeService::subscriptionEvent, this, &ChannelsCubit::onSubscription));
}

void ChannelsCubit::onMessage(const MessageEventPtr& event)
{
    ChannelsState next = state();
    const MessageEntity& message = event->message;
    if (message.type == MessageType::stream && message.isUnread()) {
        ChannelEntity* channel = message.streamId ? channelOf(next.channels, *message.streamId) : nullptr;
        if (!channel)
            return;
        if (!channel->topics.isEmpty()) {
            TopicEntity* topic = topicOf(*channel, message.subject);
            if (!topic)
                return;
            topic->unreadMessages.insert(message.id);
        }
        channel->unreadMessages.insert(message.id);
        next.unreadMessages.append(message);
    }
    setState(std::move(next));
}

void ChannelsCubit::onMessageFlags(const UpdateMessageFlagsEventPtr& event)
{
    if (event->op != UpdateMessageFlagsOp::add || event->flag != MessageFlag::read)
        return;
    // Marking a busy channel read names thousands of ids: each list is
    // walked once, not once per id.
    const QSet<qint64> ids(event->messages.cbegin(), event->messages.cend());
    ChannelsState next = state();
    next.unreadMessages.removeIf([&ids](const MessageEntity& m) { return ids.contains(m.id); });
    for (ChannelEntity& channel : next.channels) {
        channel.unreadMessages.removeAll(ids);
        for (TopicEntity& topic : channel.topics)
            topic.unreadMessages.removeAll(ids);
    }
    setState(std::move(next));
}

void ChannelsCubit::onDeleteMessage(const DeleteMessageEventPtr& event)
{
    ChannelsState next = state();
    ChannelEntity* channel = event->streamId ? channelOf(next.channels, *event->streamId) : nullptr;
    if (!channel)
        return;
    if (!channel->topics.isEmpty()) {
        TopicEntity* topic = event->topic ? topicOf(*channel, *event->topic) : nullptr;
        if (!topic)
            return;
        topic->unreadMessages.remove(event->messageId);
    }
    channel->unreadMessages.remove(event->messageId);
    setState(std::move(next));
}

void ChannelsCubit::onSubscription(const SubscriptionEventPtr& event)
{
    if (event->op != SubscriptionOp::update || event->property != SubscriptionProperty::isMuted)
        return;
    const bool muted = event->value.isBool() && event->value.boolValue();
    ChannelsState next = state();
    ChannelEntity* channel = channelOf(next.channels, event->streamId);
    if (!channel)
        return;
    *channel = channel->copyWith(muted);
    setState(next);
    std::stable_partition(next.channels.begin(), next.channels.end(),
                          [](const ChannelEntity& c) { return !c.isMuted; });
    setState(std::move(next));
}
