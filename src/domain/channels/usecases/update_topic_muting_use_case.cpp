/*
 * Forwards the visibility change to the repository and awaits its completion.
 */
#include "domain/channels/usecases/update_topic_muting_use_case.h"

QCoro::Task<void> UpdateTopicMutingUseCase::call(UpdateTopicMutingRequestEntity request)
{
    co_await m_repository->updateTopicMuting(std::move(request));
}
