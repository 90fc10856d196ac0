/*
 * Forwards the channel's id to the repository and awaits its topics.
 */
#include "domain/channels/usecases/get_topics_use_case.h"

QCoro::Task<QList<TopicEntity>> GetTopicsUseCase::call(qint64 streamId)
{
    co_return co_await m_repository->getChannelTopics(streamId);
}
