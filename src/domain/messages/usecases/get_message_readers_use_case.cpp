/*
 * Awaits the repository's list of readers for one message id.
 */
#include "domain/messages/usecases/get_message_readers_use_case.h"

QCoro::Task<QList<UserEntity>> GetMessageReadersUseCase::call(qint64 messageId)
{
    co_return co_await m_repository->getMessageReaders(messageId);
}
