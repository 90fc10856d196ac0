#pragma once

#include "domain/messages/repositories/messages_repository.h"

#include <functional>
#include <memory>

// Changes a flag over one window of a narrow.
class UpdateMessagesFlagsNarrowUseCase {
public:
    explicit UpdateMessagesFlagsNarrowUseCase(std::shared_ptr<MessagesRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> call(UpdateMessagesFlagsNarrowRequestEntity request);
    QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> operator()(UpdateMessagesFlagsNarrowRequestEntity request) { return call(std::move(request)); }

    // Repeats the change window by window from `first`, each next window
    // anchored at the last processed id, until the server reports the newest
    // message reached, a window matched nothing or the last processed id did
    // not advance; gives up after maxRounds windows, and between windows as
    // soon as `keepGoing` (when given) says no. Returns the number of windows
    // sent. Any failure ends the loop.
    QCoro::Task<int> callUntilNewest(UpdateMessagesFlagsNarrowRequestEntity first, int maxRounds = defaultMaxRounds,
                                     std::function<bool()> keepGoing = {});
    static constexpr int defaultMaxRounds = 100;

private:
    std::shared_ptr<MessagesRepository> m_repository;
};
