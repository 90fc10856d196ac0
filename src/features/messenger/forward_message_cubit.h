#pragma once

#include "core/state/cubit.h"
#include "features/messenger/forward_message_state.h"

// The chats the forward dialog lists for its search text.
class ForwardMessageCubit : public Cubit<ForwardMessageState> {
    Q_OBJECT
    // A list to show (the first filtering has run).
    Q_PROPERTY(bool isSuccess READ isSuccess NOTIFY stateChanged)
public:
    explicit ForwardMessageCubit(QObject* parent = nullptr);

    // The chats, in their order, whose title contains the query, case
    // ignored on both sides; an empty query keeps every chat.
    void applyChatFilter(const QList<ChatEntity>& chats, const QString& query = QString());
    // The search field's text as the filter takes it: trimmed, lower case.
    static QString searchQuery(const QString& text);
    bool isSuccess() const { return state().isSuccess; }
};
