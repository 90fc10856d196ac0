/*
 * Moves the history query into the repository and awaits the window.
 */
#include "domain/messages/usecases/get_messages_use_case.h"

QCoro::Task<MessagesResponseEntity> GetMessagesUseCase::call(MessagesRequestEntity request)
{
    co_return co_await m_repository->getMessages(std::move(request));
}
