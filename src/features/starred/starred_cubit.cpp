/*
 * Sets up the shared activity list logic for starred messages by passing
 * ActivityListKind::starred() and both services to the base class.
 */
#include "features/starred/starred_cubit.h"

#include "domain/messages/usecases/get_messages_use_case.h"
#include "services/real_time/multi_polling_service.h"

StarredCubit::StarredCubit(std::shared_ptr<GetMessagesUseCase> getMessages,
                           std::shared_ptr<MultiPollingService> polling, QObject* parent)
    : ActivityListCubit(ActivityListKind::starred(), std::move(getMessages), std::move(polling), {}, parent)
{
}
