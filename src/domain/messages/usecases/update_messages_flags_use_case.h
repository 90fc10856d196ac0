/*
 * Offers flag changes on listed messages as a callable object over a shared repository.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Adds or removes a flag on messages.
class UpdateMessagesFlagsUseCase {
public:
    explicit UpdateMessagesFlagsUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    // The task carries no result, so it must be awaited to learn when the change is done.
    QCoro::Task<void> call(UpdateMessagesFlagsRequestEntity request);
    QCoro::Task<void> operator()(UpdateMessagesFlagsRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
