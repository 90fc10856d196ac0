#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <memory>

// Changes a flag over one window of a narrow.
class UpdateMessagesFlagsNarrowUseCase {
public:
    explicit UpdateMessagesFlagsNarrowUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> call(UpdateMessagesFlagsNarrowRequestEntity request);
    QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> operator()(UpdateMessagesFlagsNarrowRequestEntity request) { return call(std::move(request)); }

    // Repeats the change window by window from `first`, each next window
    // anchored at the last processed id, until the server reports the newest
    // message reached or a window matched nothing; gives up after maxRounds
    // windows. Returns the number of windows sent. Any failure ends the loop.
    QCoro::Task<int> callUntilNewest(UpdateMessagesFlagsNarrowRequestEntity first, int maxRounds = defaultMaxRounds);
    static constexpr int defaultMaxRounds = 100;

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
