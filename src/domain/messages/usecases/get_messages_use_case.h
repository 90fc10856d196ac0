/*
 * Makes the history query available as a callable object, with the fetching left to the
 * repository.
 */
#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// The history window a query names.
class GetMessagesUseCase {
public:
    // Takes a share of the repository, which must be non-null by the time call runs.
    explicit GetMessagesUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<MessagesResponseEntity> call(MessagesRequestEntity request);
    QCoro::Task<MessagesResponseEntity> operator()(MessagesRequestEntity request) { return call(std::move(request)); }

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
