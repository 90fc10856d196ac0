#include "domain/messages/usecases/send_message_use_case.h"

QCoro::Task<void> SendMessageUseCase::call(SendMessageRequestEntity request)
{
    co_await m_repository->sendMessage(std::move(request));
}
