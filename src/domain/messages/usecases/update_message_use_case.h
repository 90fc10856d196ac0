/*
 * Offers message editing as a callable object that leaves the work to a shared repository.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Replaces a message's text.
class UpdateMessageUseCase {
public:
    explicit UpdateMessageUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UpdateMessageResponseEntity> call(UpdateMessageRequestEntity request);
    // Shorthand for call, moving the request along so the new text is not copied again.
    QCoro::Task<UpdateMessageResponseEntity> operator()(UpdateMessageRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
