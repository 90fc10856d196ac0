/*
 * Offers message deletion as a callable object that delegates to a shared repository.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Deletes a message.
class DeleteMessageUseCase {
public:
    explicit DeleteMessageUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<DeleteMessageResponseEntity> call(DeleteMessageRequestEntity request);
    // Same operation as call; the by-value request is moved on, which spares another copy.
    QCoro::Task<DeleteMessageResponseEntity> operator()(DeleteMessageRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
