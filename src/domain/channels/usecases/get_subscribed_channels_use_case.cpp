/*
 * Requests the subscriptions with the subscriber flag fixed to false.
 */
#include "domain/channels/usecases/get_subscribed_channels_use_case.h"

QCoro::Task<QList<SubscriptionEntity>> GetSubscribedChannelsUseCase::call()
{
    co_return co_await m_repository->getSubscribedChannels(false);
}
