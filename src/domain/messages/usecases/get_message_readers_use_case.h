/*
 * Offers the reader lookup as a callable object over a shared repository.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// The users who read a message.
class GetMessageReadersUseCase {
public:
    // The repository must not be null, because call uses it directly.
    explicit GetMessageReadersUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<QList<UserEntity>> call(qint64 messageId);
    QCoro::Task<QList<UserEntity>> operator()(qint64 messageId) { return call(messageId); }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
