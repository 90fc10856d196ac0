/*
 * Turns each mute or unmute request into one use case call: channels go through the subscription
 * settings, topics through a visibility policy. The calls are awaited, so an exception from a use
 * case passes on to whoever awaits the operation.
 */
#include "features/messenger/mute_cubit.h"

#include "domain/channels/entities/user_topic_entity.h"
#include "domain/channels/usecases/update_subscription_settings_use_case.h"
#include "domain/channels/usecases/update_topic_muting_use_case.h"

MuteCubit::MuteCubit(std::shared_ptr<UpdateSubscriptionSettingsUseCase> updateSubscriptionSettings,
                     std::shared_ptr<UpdateTopicMutingUseCase> updateTopicMuting, QObject* parent)
    : Cubit(MuteState{}, parent),
      m_updateSubscriptionSettings(std::move(updateSubscriptionSettings)),
      m_updateTopicMuting(std::move(updateTopicMuting))
{
}

MuteCubit::~MuteCubit() = default;

QCoro::Task<void> MuteCubit::muteChannel(ChatEntity chat)
{
    co_await setChannelMuted(std::move(chat), true);
}

QCoro::Task<void> MuteCubit::unmuteChannel(ChatEntity chat)
{
    co_await setChannelMuted(std::move(chat), false);
}

QCoro::Task<void> MuteCubit::setChannelMuted(ChatEntity chat, bool muted)
{
    // Completes without a request for other chats, and makes the dereference of channelId below
    // valid.
    if (chat.type != ChatType::channel || !chat.channelId)
        co_return;
    UpdateSubscriptionRequestEntity request;
    // The request carries a list of updates; here it holds the one channel with its new muted
    // value.
    request.updates.append({*chat.channelId, muted});
    co_await m_updateSubscriptionSettings->call(std::move(request));
}

QCoro::Task<void> MuteCubit::muteTopic(qint64 streamId, QString topicName)
{
    co_await m_updateTopicMuting->call({streamId, std::move(topicName), TopicVisibilityPolicy::muted});
}

QCoro::Task<void> MuteCubit::unmuteTopic(qint64 streamId, QString topicName)
{
    // Unmuting sends a policy of its own, through the same use case as muting.
    co_await m_updateTopicMuting->call({streamId, std::move(topicName), TopicVisibilityPolicy::unmuted});
}
