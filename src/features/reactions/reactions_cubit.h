#pragma once

#include "features/starred/activity_list_cubit.h"

using ReactionsState = ActivityListState;

// The user's own messages that received reactions; it changes only by loading.
// The view reads the own user id once and hands it over (-1 without a user).
// After an organization switch the first page asks for the own user of the
// new organization through the reader, or -1 while none is loaded for it.
class ReactionsCubit : public ActivityListCubit {
    Q_OBJECT
public:
    ReactionsCubit(std::shared_ptr<GetMessagesUseCase> getMessages, OwnUserIdReader ownUserId = {},
                   QObject* parent = nullptr);

    QCoro::Task<void> getMessages(qint64 ownUserId) { return loadFirstPage(ownUserId); }
    // Older pages keep the first page's narrow; the id serves only a list never loaded.
    QCoro::Task<void> loadMoreMessages(qint64 ownUserId) { return loadOlderPage(ownUserId); }
};
