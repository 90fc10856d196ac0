/*
 * Moves the request on to the repository and awaits the single message.
 */
#include "domain/messages/usecases/get_message_by_id_use_case.h"

QCoro::Task<SingleMessageResponseEntity> GetMessageByIdUseCase::call(SingleMessageRequestEntity request)
{
    co_return co_await m_repository->getMessageById(std::move(request));
}
