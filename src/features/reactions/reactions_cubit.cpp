/*
 * Fixes the shared activity list to the reactions kind; with a null hub it connects to no live
 * event.
 */
#include "features/reactions/reactions_cubit.h"

#include "domain/messages/usecases/get_messages_use_case.h"

ReactionsCubit::ReactionsCubit(std::shared_ptr<GetMessagesUseCase> getMessages, OwnUserIdReader ownUserId,
                               QObject* parent)
    : ActivityListCubit(ActivityListKind::reactions(), std::move(getMessages), nullptr, std::move(ownUserId), parent)
{
}
