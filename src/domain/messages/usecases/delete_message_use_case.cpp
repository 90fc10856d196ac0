/*
 * Passes the deletion request to the repository and awaits the response.
 */
#include "domain/messages/usecases/delete_message_use_case.h"

QCoro::Task<DeleteMessageResponseEntity> DeleteMessageUseCase::call(DeleteMessageRequestEntity request)
{
    co_return co_await m_repository->deleteMessage(std::move(request));
}
