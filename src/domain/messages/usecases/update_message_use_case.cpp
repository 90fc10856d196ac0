/*
 * Passes the edit to the repository and awaits the update response.
 */
#include "domain/messages/usecases/update_message_use_case.h"

QCoro::Task<UpdateMessageResponseEntity> UpdateMessageUseCase::call(UpdateMessageRequestEntity request)
{
    co_return co_await m_repository->updateMessage(std::move(request));
}
