#pragma once

#include "features/starred/activity_list_cubit.h"

using StarredState = ActivityListState;

// The messages the user starred; starred-flag events change listed messages.
class StarredCubit : public ActivityListCubit {
    Q_OBJECT
public:
    StarredCubit(std::shared_ptr<GetMessagesUseCase> getMessages, std::shared_ptr<MultiPollingService> polling,
                 QObject* parent = nullptr);

    QCoro::Task<void> getMessages() { return loadFirstPage(-1); }
    QCoro::Task<void> loadMoreMessages() { return loadOlderPage(-1); }
};
