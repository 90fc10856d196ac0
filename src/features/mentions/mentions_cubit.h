#pragma once

#include "features/starred/activity_list_cubit.h"

using MentionsState = ActivityListState;

// The messages that mention the user; new mentions are appended as they arrive.
class MentionsCubit : public ActivityListCubit {
    Q_OBJECT
public:
    MentionsCubit(std::shared_ptr<GetMessagesUseCase> getMessages, std::shared_ptr<MultiPollingService> polling,
                  QObject* parent = nullptr);

    QCoro::Task<void> getMessages() { return loadFirstPage(-1); }
    QCoro::Task<void> loadMoreMessages() { return loadOlderPage(-1); }
};
