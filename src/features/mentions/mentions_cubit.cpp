/*
 * Binds the shared activity list to the mentions kind and passes both services to the base, which
 * does the loading.
 */
#include "features/mentions/mentions_cubit.h"

#include "domain/messages/usecases/get_messages_use_case.h"
#include "services/real_time/multi_polling_service.h"

MentionsCubit::MentionsCubit(std::shared_ptr<GetMessagesUseCase> getMessages,
                             std::shared_ptr<MultiPollingService> polling, QObject* parent)
    : ActivityListCubit(ActivityListKind::mentions(), std::move(getMessages), std::move(polling), {}, parent)
{
}
