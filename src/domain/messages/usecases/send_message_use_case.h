#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Sends a message to people or to a channel topic.
class SendMessageUseCase {
public:
    explicit SendMessageUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    // The new message's id.
    QCoro::Task<qint64> call(SendMessageRequestEntity request);
    QCoro::Task<qint64> operator()(SendMessageRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
