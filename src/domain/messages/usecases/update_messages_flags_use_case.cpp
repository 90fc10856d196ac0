/*
 * Forwards a flag change on listed messages and finishes when the repository does.
 */
#include "domain/messages/usecases/update_messages_flags_use_case.h"

QCoro::Task<void> UpdateMessagesFlagsUseCase::call(UpdateMessagesFlagsRequestEntity request)
{
    co_await m_repository->updateMessagesFlags(std::move(request));
}
