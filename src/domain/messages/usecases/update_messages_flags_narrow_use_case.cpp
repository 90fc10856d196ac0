/*
 * Changes a flag over a narrow, either for one window or by repeating windows that walk towards
 * the newest message. callUntilNewest sends each window through call and moves the anchor to the
 * last processed id.
 */
#include "domain/messages/usecases/update_messages_flags_narrow_use_case.h"

QCoro::Task<UpdateMessagesFlagsNarrowResponseEntity> UpdateMessagesFlagsNarrowUseCase::call(UpdateMessagesFlagsNarrowRequestEntity request)
{
    co_return co_await m_repository->updateMessagesFlagsNarrow(std::move(request));
}

QCoro::Task<int> UpdateMessagesFlagsNarrowUseCase::callUntilNewest(UpdateMessagesFlagsNarrowRequestEntity first,
                                                                   int maxRounds, std::function<bool()> keepGoing)
{
    UpdateMessagesFlagsNarrowRequestEntity request = std::move(first);
    std::optional<qint64> previousId;
    int rounds = 0;
    while (rounds < maxRounds) {
        // Asked only between windows, so the first is sent even if keepGoing would refuse.
        if (rounds > 0 && keepGoing && !keepGoing())
            break;
        // A copy is sent, so request survives the move and only its anchor changes between rounds.
        UpdateMessagesFlagsNarrowRequestEntity window = request;
        const UpdateMessagesFlagsNarrowResponseEntity response = co_await call(std::move(window));
        ++rounds;
        // Nothing matched (null processed ids): every message is done already.
        if (response.foundNewest || !response.lastProcessedId)
            break;
        // A server that answers the same window again would loop to the cap.
        if (previousId && *response.lastProcessedId <= *previousId)
            break;
        previousId = response.lastProcessedId;
        // After ids 100 and 250 the third window is anchored at 250; a second answer of 100 would
        // have ended the loop with 2 rounds.
        request.anchor = MessageAnchor::id(*response.lastProcessedId);
    }
    co_return rounds;
}
