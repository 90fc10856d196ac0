/*
 * Moves the new message into the repository and awaits its id.
 */
#include "domain/messages/usecases/send_message_use_case.h"

QCoro::Task<qint64> SendMessageUseCase::call(SendMessageRequestEntity request)
{
    co_return co_await m_repository->sendMessage(std::move(request));
}
